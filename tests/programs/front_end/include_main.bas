' A program that takes its helper from an INCLUDE file
INCLUDE "Lib\Helper.Bas"
MAIN_LOOP:
