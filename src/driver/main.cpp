/*
 * Passes the command line to Run_Kestra, whose result becomes the exit status.
 */
#include "driver/status_form.h"

int main(int argc, char** argv) { return kestra::Run_Kestra(argc, argv); }
