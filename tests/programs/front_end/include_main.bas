' A program that takes its helper from an INCLUDE file
INCLUDE "Helper.Inc"
MAIN_LOOP:
