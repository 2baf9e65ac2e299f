// The texts of error 1, each written once: a report names its entry and
// gives the parts that fill its "{}" in order.
#pragma once

#include <cstdint>

namespace kestra {

// clang-format off
#define KESTRA_MESSAGES(X) \
  X(Adc_Layout_Not_Supported, "ADIN does not support the A/D converter of this device") \
  X(Adin_Not_On_12_Bit, "ADIN command not available on 12-bit core devices") \
  X(Adin_Res_Wider_Than_Adc, "ADIN_RES {} not available: the A/D converter of this device gives 8-bit results") \
  X(Address_Out_Of_Range, "Address out of range") \
  X(Arithmetic_Overflow_In_Expression, "Arithmetic overflow in expression") \
  X(Array_Address_Cannot_Reached_Variable_Index, "ARRAY '{}' AT address {} cannot be reached by a variable index. Place it within one RAM bank{}") \
  X(Array_Variables_Not_Supported_Rep, "ARRAY variables not supported by REP") \
  X(Array_Variables_Not_Supported_Within_Array, "ARRAY variables not supported within ARRAY variables") \
  X(Arrays_Not_Allowed_System_Variables, "ARRAYS not allowed as SYSTEM variables") \
  X(Arrays_Not_Supported_Wait_Modifier, "Arrays not supported with the WAIT modifier") \
  X(Ascii_Modifier_Not_Supported_With, "ASCII modifier not supported with {}") \
  X(Assignment_Byte_Array_Fit_Into_Single, "Assignment BYTE Array must fit into a single RAM bank for CHR$. Relocation of the array is required") \
  X(Assignment_Operator_Missing, "Assignment operator '=' missing") \
  X(Assignment_Variable_Byte_Array, "Assignment Variable must be a BYTE array") \
  X(Assignment_Variable_Cannot_Label, "Assignment variable cannot be a LABEL") \
  X(Basic_Interrupts_Cannot_Implemented_Usb, "BASIC interrupts cannot be implemented with USB") \
  X(Bit_Arrays_Are_Not_Supported, "BIT arrays are not supported in this version of the compiler") \
  X(Bit_Arrays_Not_Supported_Version_Compiler, "BIT arrays not supported in this version of the compiler") \
  X(Bit_Not_Valid_In_For, "BIT type variables are not valid in FOR-NEXT") \
  X(Bit_Name_Not_Defined, "Bit name '{}' is not defined") \
  X(Bit_Number_Out_Range_0_31, "Bit number out of range! Only (0 to 31) allowed") \
  X(Bit_Number_Out_Range_0_7, "Bit number out of range! Only (0 to 7) allowed") \
  X(Bit_Out_Range_0_31_Allowed, "Bit out of range. Only 0 to 31 allowed") \
  X(Bit_Type_Variables_Not_Compatible_Mnemonic, "BIT type variables are not compatible with this mnemonic") \
  X(Bit_Type_Variables_Not_Valid_Step, "BIT type variables are not valid for STEP") \
  X(Bit_Value_Too_Large_Variable, "Bit value too large for variable {}") \
  X(Block_End_In_Other_Arm, "{} and its {} lie in different arms of conditional assembly: both must lie in one arm, or both outside #IF") \
  X(Branch_Mnemonic_Too_Far, "{} cannot reach label '{}' more than {} words away") \
  X(Branch_Label_Other_Page, "BRANCH cannot reach label '{}' in another code page. Use BRANCHL instead") \
  X(Branch_Label_Too_Far, "BRANCH cannot reach label '{}' more than 1K words away. Use BRANCHL instead") \
  X(Buffer_Count_Single_Variable_Type, "BUFFER COUNT must be a single variable type") \
  X(Buffer_Count_Variable_Suitable_Type, "BUFFER COUNT variable must be of a suitable type") \
  X(Buffer_Length_Single_Constant, "BUFFER Length must be a single constant") \
  X(Buffer_Variable_Array_Type, "BUFFER variable must be an ARRAY type") \
  X(Byte_Array_Fit_Into_Single_Ram, "BYTE Array must fit into a single RAM bank for VAL. Relocation of the array is required") \
  X(Byte_Array_Val_Command, "Must be a BYTE array for VAL command") \
  X(Cannot_Add_Preceding_Sign_Bit_Type, "Cannot add a preceding sign to a BIT type variable") \
  X(Call_Label_Upper_Half_Page, "{} cannot reach label '{}' in the upper half of a code page. Place it in the first 256 words of a page") \
  X(Cannot_Assign_Bit_Bit_Declaration, "Cannot assign a bit, to a bit declaration") \
  X(Cannot_Assign_Bit_Bit_Type_Variable, "Cannot Assign a BIT to a BIT type variable") \
  X(Cannot_Assign_Bit_Constant_Declaration, "Cannot assign a bit to a constant declaration") \
  X(Cannot_Assign_Bit_Constant_Value, "Cannot assign a bit to a Constant value") \
  X(Cannot_Assign_Variable_Bit, "Cannot assign a variable as a BIT") \
  X(Cannot_Assign_Variable_Bit_Type_Variable, "Cannot Assign a VARIABLE to a BIT type variable") \
  X(Cannot_Assign_Variable_Numeric_Constant, "Cannot assign a Variable to a Numeric constant") \
  X(Cannot_Cast_From_Type_Variable, "Cannot cast a {} from a {} type Variable") \
  X(Cannot_Complement_Float_Type_Variable, "Cannot complement a FLOAT type variable") \
  X(Cannot_Complement_Floating_Point_Value, "Cannot complement a floating point value") \
  X(Cannot_Complement_Floating_Point_Variable, "Cannot complement a floating point variable") \
  X(Cannot_Decrement_Numeric_Constant, "Cannot decrement a numeric constant") \
  X(Cannot_Display_Floating_Point, "Cannot display a {} floating point {}") \
  X(Cannot_Display_More_8_Remainder_Digits, "Cannot display more than 8 remainder digits") \
  X(Cannot_Extract_Byte_Other_Than_Dword, "Cannot extract {} from a variable type other than DWORD, or FLOAT") \
  X(Cannot_Extract_From_Type_Variable, "Cannot extract a {} from a {} type Variable") \
  X(Cannot_Extract_Lowbyte_Highbyte_From_Byte, "Cannot extract a lowbyte/highbyte from a BYTE variable") \
  X(Cannot_Force_Bit_Length, "Cannot force a BIT length for a value") \
  X(Cannot_From_Bit_Type_Variable, "Cannot {} from a BIT type Variable") \
  X(Cannot_From_Numeric_Constant, "Cannot {} from a Numeric Constant") \
  X(Cannot_Hide_Array, "Cannot hide an ARRAY") \
  X(Cannot_Increment_Numeric_Constant, "Cannot increment a numeric constant") \
  X(Cannot_Precede_Alias_Sign, "Cannot precede an alias with a sign") \
  X(Cannot_Use_Array_Position, "Cannot use an array in this position") \
  X(Cannot_Use_Macro_Position, "Cannot use a MACRO in this position") \
  X(Cerase_Only_18_Series, "CERASE only supported with 18 series devices") \
  X(Character_Cannot_Start_Statement, "Character {} cannot start a statement") \
  X(Close_Square_Bracket_Missing, "']' missing") \
  X(Code_Before_Org_Reaches_Its_Address, "Code before the ORG reaches the ORG's address") \
  X(Command_Assignment_Required_After_Then_Directive, "Command or Assignment required after THEN directive") \
  X(Command_Continuation_Error, "Command continuation error") \
  X(Command_Terminated_Incorrectly, "Command terminated incorrectly") \
  X(Config_Command_Beside_Config_Lines, "The CONFIG command cannot be used with assembler CONFIG lines: give every setting in CONFIG lines, or the whole word with the CONFIG command") \
  X(Config_Command_Beside_Config_Word, "The CONFIG command and an assembler __CONFIG both give configuration word ${}") \
  X(Config_Lines_Beside_Config_Words, "Assembler CONFIG lines and __CONFIG lines cannot be used together: give the configuration in one form") \
  X(Config_Command_Not_Supported_16_Bit, "CONFIG command not supported with 16-bit core devices") \
  X(Conditional_Name_Defined_Below, "'{}' is a label placed only below this line, which the assembler takes as undefined in its first pass and as defined in its last: test a name given with #DEFINE above the conditional") \
  X(Conditional_Read_Otherwise, "Conditional assembly '{}' read as {}, but the assembler {}. Write the condition so that the compiler can read it: give its names with #DEFINE above the conditional, outside #IF") \
  X(Conditional_Without_Endif, "{} without corresponding #ENDIF") \
  X(Conditional_Without_If, "{} without corresponding #IF") \
  X(Conditional_Second_Else, "Second #ELSE for the same #IF") \
  X(Constant_Address_Past_First_64K, "{} cannot reach address {} past the first 64K bytes of program memory. Use an address below 65536") \
  X(Constant_Amount_Of_Repeats, "Must be a CONSTANT declaration for the amount of REPEATS") \
  X(Constant_Declaration_Missing, "Constant declaration missing") \
  X(Constant_Too_Large_Use_L, "Constant value too large for {} command. Use {}L instead") \
  X(Cos_Into_Float, "COS command cannot return its value to a FLOAT type veriable") \
  X(Crystal_Frequency_Not_Supported, "Crystal Frequency not supported") \
  X(Data_Table_Already_Closed, "DATA table already closed. DATA statements must follow one another") \
  X(Declare_Differs_Between_Branches, "DECLARE {} given another value where conditional assembly may keep only one of them. The code is written for one value: declare it once, outside #IF") \
  X(Declare_In_Some_Arms_Only, "DECLARE {} given in only some arms of conditional assembly: the builds that drop it would keep its value too. Give it outside #IF, or in every arm with one value") \
  X(Dec_Hex_Bin_Text_Expected_Val, "DEC, HEX, or BIN text expected in VAL") \
  X(Default_File, "DEFAULT file '{}': {}") \
  X(Device_Not_Compatible_Displaying_Cdata_Strings, "Device not compatible with displaying CDATA strings") \
  X(Device_Not_Compatible_With, "Device not compatible with {}") \
  X(Dim_Statement_Requires_Directive, "DIM statement requires an AS directive") \
  X(Division_Zero_Error, "Division by Zero error") \
  X(Duplicate_Declaration, "Duplicate Declaration '{}' ") \
  X(Duplicate_Label_Macro_Name_Found, "Duplicate LABEL and MACRO name found '{}': give the label or the macro another name") \
  X(Duplicate_Label_Variable_Name_Found, "Duplicate LABEL and VARIABLE name found '{}' ") \
  X(Duplicate_Macro_Variable_Name_Found, "Duplicate MACRO and VARIABLE name found '{}' ") \
  X(Duplicate_Variable, "Duplicate Variable '{}' ") \
  X(Dword_Arrays_Not_Implemented_Yet_Hopefully, "DWORD arrays not implemented yet. Hopefully, in the next release") \
  X(Dword_Not_Supported_With_Ncd, "DWORD type variables not supported with NCD") \
  X(Dword_Type_Variables_Not_Supported_Dcd, "DWORD type variables not supported with DCD") \
  X(Dword_Type_Variables_Not_Supported_Multi, "DWORD type variables not supported in multi-part expressions. i.e. More than 3 operands") \
  X(Edata_Holds_More_260_Bytes, "EDATA holds more than 260 bytes") \
  X(Edata_Holds_More_Bytes_Than_Eeprom, "EDATA holds more bytes than the device's EEPROM") \
  X(Eeprom_Address_Past_End, "{} reaches EEPROM address {}, past the end of the device's EEPROM of {} bytes") \
  X(Eeprom_Not_Supported_Use_Edata, "EEPROM command not supported. Use EDATA instead") \
  X(Endpoint_Value_Single_Constant, "ENDPOINT value must be a single constant") \
  X(Equals_Operator_Missing, "equals operator '=' missing") \
  X(Erasecode_Not_Supported_Use_Cerase, "ERASECODE not supported. Use CERASE instead") \
  X(Exit_Debug_Not_Supported_16_Bit, "EXIT_DEBUG not supported with 16-bit devices") \
  X(Expression_Syntax_Error, "Expression Syntax error") \
  X(Expression_Too_Complex, "expression too complex") \
  X(Expressions_Cannot_Be_Used_In_This_Position, "Expressions cannot be used in this position") \
  X(Expressions_Cannot_Used_State, "Expressions cannot be used for STATE value") \
  X(Expressions_Not_Supported_For_Oread_Mode, "Expressions not supported for OREAD mode") \
  X(Expressions_Not_Supported_For_Owrite_Mode, "expressions not supported for OWRITE mode") \
  X(Expressions_Not_Supported_Here, "Expressions not supported at this position") \
  X(Expressions_Not_Supported_Hpwm_Channel, "Expressions not supported for the HPWM channel") \
  X(Hpwm_Channel_Not_Driven, "HPWM drives channels 1 and 2 only, not the device's CCP{} module") \
  X(Hpwm_Frequency_Out_Of_Reach, "HPWM frequency of {} Hz is out of reach: at {} MHz Timer 2 reaches {} to {} Hz") \
  X(Expressions_Not_Supported_With_Rol, "Expressions not supported with ROL/ROR") \
  X(Extra_Comma_Found, "Extra Comma found") \
  X(Float_Arrays_Not_Implemented, "FLOAT arrays not implemented.") \
  X(Float_Arrays_Not_Implemented_Yet, "FLOAT arrays not implemented yet.") \
  X(Float_Point_Values_Not_Valid_Step, "FLOAT POINT values are not valid for STEP") \
  X(Float_Type_Variables_Not_Compatible_Asm, "FLOAT type variables are not compatible with ASM mnemonics") \
  X(Float_Type_Variables_Not_Supported, "FLOAT type variables not supported with {}") \
  X(Float_Type_Variables_Not_Supported_Dcd, "FLOAT type variables not supported with DCD") \
  X(Float_Type_Variables_Not_Supported_Multi, "FLOAT type variables not supported in multi-part expressions. i.e. More than 3 operands") \
  X(Float_Type_Variables_Not_Valid_Step, "FLOAT type variables are not valid for STEP") \
  X(Float_Variable_Types_Not_Supported_Dig, "FLOAT variable types not supported with DIG") \
  X(Floating_Constants_Not_Valid_In_For, "flaoting point constants are not valid in FOR-NEXT") \
  X(Floating_Point_Constant_Values_Not_Supported, "Floating point constant values not supported in macros") \
  X(Floating_Point_Division_Zero_Error, "Floating Point Division by Zero error") \
  X(Floating_Point_Not_Supported_With, "Floating point not supported with {}") \
  X(Floating_Point_Out_Of_Range, "Floating point value is out of range") \
  X(Floating_Point_Value_Out_Range, "Floating point value {} is out of range") \
  X(Floating_Point_Values_Not_Supported, "Floating point values not supported with {}") \
  X(Floating_Point_Values_Not_Supported_Dcd, "Floating point values not supported with DCD") \
  X(Floating_Point_Values_Not_Supported_Dig, "Floating point values not supported with DIG") \
  X(For_To_Operand_Missing, "FOR statement's 'TO' operand missing") \
  X(Forcing_Not_Supported_Use_Ldata, "Forcing a {} is not supported with {}. Use LDATA instead") \
  X(Glcd_Font_Table_Not_Defined, "Graphic LCD's internal font table not defined with the name 'FONT' ") \
  X(Gosub_Nests_Deeper_12_Bit, "GOSUB nests deeper than the 4 levels of the 12-bit core's return stack") \
  X(Gosub_Recursive_Depth_Unchecked, "GOSUB {} comes back to its own subroutine: how deep it nests on the 12-bit core's return stack of 4 levels cannot be checked") \
  X(Graphic_Lcd_Not_Declared, "Graphic LCD not Declared") \
  X(Graphic_Lcd_Not_Supported_12_Bit, "Graphic LCD not supported with 12-bit CORE devices") \
  X(Graphic_Lcd_Not_Supported_Compiler_Yet, "{} for a graphic LCD is not supported by this compiler yet") \
  X(I2cread_Not_Supported_Use_Busin, "I2CREAD command not supported. Use BUSIN instead") \
  X(I2cwrite_Not_Supported_Use_Busout, "I2CWRITE command not supported. Use BUSOUT instead") \
  X(Index_Outside_Array, "Index {} lies outside ARRAY '{}' (elements 0 to {})") \
  X(Initial_State_Condition_Missing, "Initial state condition missing") \
  X(Integer_Expected, "Integer Expected") \
  X(Internal_Compiler_Error, "Internal compiler error: {}") \
  X(Internal_Compiler_Error_No_Member, "Internal compiler error: no member {}") \
  X(Internal_Compiler_Error_No_Routine, "Internal compiler error: no routine for {}") \
  X(Internal_Stack_Underflow, "Compiler's internal STACK underflow. Please contact {}") \
  X(Invalid_Access_Operand, "Invalid RAM access operand '{}'. ACCESS, A, BANKED, 0 or 1 only") \
  X(Invalid_Amount_Serial_Data_Bits, "Invalid amount of SERIAL DATA bits (4 - 9) only") \
  X(Invalid_Bit_Number, "Invalid bit number") \
  X(Jump_Offset_Must_Be_Constant, "A jump target's offset must be a constant value") \
  X(Invalid_Table_Pointer_Operand, "Invalid {} operand '{}'. *, *+, *- or +* only") \
  X(Invalid_Destination, "Invalid destination '{}'. W, F, 0 or 1 only") \
  X(Invalid_Device_Internal_Font, "Invalid device for internal font") \
  X(Invalid_Display_Type, "Invalid Display Type") \
  X(Invalid_Fuse_Setting, "Invalid Fuse setting [ {} ]") \
  X(Invalid_Initial_State_High_Low, "Invalid 'initial state' condition. HIGH or LOW only") \
  X(Invalid_Label_Name, "Invalid LABEL name") \
  X(Invalid_Lcd_Interface_Type, "Invalid LCD interface type") \
  X(Invalid_Lcd_Line_1_4, "Invalid LCD line {}. 1 to 4 only") \
  X(Invalid_Lcd_Type_Modifier, "Invalid LCD Type for the {} modifier") \
  X(Invalid_Lfsr_Pointer, "Invalid LFSR pointer '{}'. This device has no such FSR") \
  X(Invalid_Modifier, "Invalid {} modifier") \
  X(Invalid_Number_Of_Lines, "Invalid number of Lines. 1, 2 or 4 only") \
  X(Invalid_Pic_Type_Icd, "Invalid PIC type for ICD") \
  X(Invalid_Port_Device, "Invalid Port for this device") \
  X(Invalid_Rep_Modifier, "Invalid REP modifier") \
  X(Invalid_Return_Operand, "Invalid {} operand '{}'. FAST, 1 or 0 only") \
  X(Invalid_Slave_Address_Font_Eeprom, "Invalid SLAVE Address for FONT eeprom") \
  X(Invalid_Switch, "Invalid switch") \
  X(Invalid_Value_For_Array, "INVALID value for a {} ARRAY variable") \
  X(Label_In_Button_Cannot_Expression, "LABEL in BUTTON cannot be an expression") \
  X(Label_Name_Missing, "LABEL name missing") \
  X(Label_Name_Missing_From_Call, "LABEL name missing from CALL") \
  X(Label_Name_Missing_Incorrect_Gosub_Command, "Label Name missing or incorrect with GOSUB command") \
  X(Label_Name_Too_Long_Labels_Up, "Label name '{}' is too long. Labels can have up to {} characters") \
  X(Label_Names_Expression_Use_Lread, "LABEL names not supported as part of expression in {}. Use LREAD instead") \
  X(Label_Names_Not_Eread_Address, "Label names not supported as EREAD address") \
  X(Label_Names_Not_Ewrite_Address, "Label names not allowed as EWRITE address") \
  X(Label_Names_Variable_Use_Lread, "LABEL names not supported as variable with {}. Use LREAD instead") \
  X(Label_Not_Allowed_Along_Side_Dim, "Label not allowed along side DIM statement") \
  X(Label_Not_Found, "Label '{}' not found") \
  X(Label_Not_Register, "Label '{}' is not a register") \
  X(Label_Only_In_Branch_Left_Out, "Label '{}' lies only in conditional assembly that this build leaves out") \
  X(Duplicate_Label_Name_Found, "Duplicate Label Name Found") \
  X(Label_Not_Found_Bare, "LABEL not found") \
  X(Label_Parity_Error_Jump, "Must be a label for PARITY error to jump to") \
  X(Label_Valid_Basic_Label_Name, "LABEL must be a valid BASIC label name") \
  X(Labels_Cannot_Contain_Character, "Labels cannot contain the character '{}'") \
  X(Labels_Cannot_Start_Numeric_Value, "Labels cannot start with a numeric value") \
  X(Labels_Not_Allowed_Symbol_Statement, "Labels not allowed with SYMBOL statement") \
  X(Lcd_Pins_Not_On_Device, "LCD pins not on this Device. Declare LCD_DTPIN, LCD_RSPIN and LCD_ENPIN") \
  X(Lfsr_Mnemonic_Not_Supported_Device, "LFSR mnemonic not supported on this device") \
  X(Loop_Variable_Required, "BYTE, WORD,or DWORD type variable Required") \
  X(Low_Priority_Interrupts_Not_Supported_14, "LOW PRIORITY INTERRUPTS not supported on 14-bit core devices") \
  X(Macro_Name_Too_Long_Macro_Names, "Macro name '{}' is too long. Macro names can have up to {} characters") \
  X(Macro_Not_Found, "Macro '{}' not found") \
  X(Macro_Parameter_Limit, "Macro parameter limit of 15 exceeded") \
  X(Maximum_Amount_Of_Shifts, "Maximum amount of shifts is 16, you may need to split the variable") \
  X(Missing_Alias_Name, "Missing Alias name") \
  X(Missing_Constant_Value, "Missing Constant value") \
  X(Missing_Quote, "Missing Quote") \
  X(Missing_Quotes, "Missing quotes") \
  X(Missing_Variable_Name, "Missing Variable name") \
  X(Mnemonic_Operates_Byte_Variables, "{} mnemonic only operates on BYTE variables") \
  X(Modifier_Not_Supported_With, "{} modifier not supported with {}") \
  X(Mssp_Pins_Not_Known, "The I2C pins of this Device's MSSP are not known") \
  X(Must_Be_Constant_Amount_Of_Shifts, "Must be a CONSTANT declaration for the amount of shifts") \
  X(Must_Be_Constant_For_Mode, "Must be a constant declaration for {} mode") \
  X(Must_Be_Constant_For_State, "Must be a CONSTANT declaration for the STATE") \
  X(Must_Be_Constant_For_The_Mode, "Must be a CONSTANT declaration for the MODE") \
  X(Must_Be_Port_Bit_For_Servo, "Must be a PORT.BIT declaration for the SERVO pin") \
  X(Define_Of_Program_Name, "Cannot #define '{}': it is the name of a {} of the program") \
  X(Name_Only_In_Arm_Never_Kept, "'{}' is defined only in conditional assembly that no build keeps: define it outside #IF, or in an arm kept with this line") \
  X(Name_Is_Device_Register, "Name '{}' is one of the PICmicro device's registers and cannot be declared again") \
  X(Name_Too_Long, "Name '{}' is too long. Names can have up to {} characters") \
  X(No_32_Bit_Square_Root, "32-bit square root only available on 16-bit core devices") \
  X(No_Adc_On_Device, "No A/D Converter on this Device") \
  X(No_Board_Oscillator_Device, "No on-board oscillator on this device") \
  X(No_Ccp_Channel, "PICmicro device does not contain a CCP{} module") \
  X(No_Ccp_Module, "PICmicro device does not contain a CCP module") \
  X(No_Data_To, "There is NO data to {}") \
  X(No_Eeprom_Memory_Device, "No Eeprom Memory on this Device") \
  X(No_Eeprom_Memory_Edata, "No EEPROM memory on this device") \
  X(Not_Array_Variable, "'{}' is not an ARRAY variable") \
  X(Not_Enough_Pins_Keypad_Device, "Not Enough pins for a KEYPAD on this device") \
  X(Not_Enough_Pins_Lcd_Device, "Not Enough Pins for an LCD on this Device") \
  X(Not_Supported_Floating_Point_Values, "{} not supported with Floating Point values") \
  X(Not_Supported_Yet, "{} is not supported yet") \
  X(Not_Valid_Binary_Number, "Not a Valid binary number") \
  X(Not_Valid_Decimal_Number, "Not a Valid decimal number") \
  X(Not_Valid_Hexadecimal_Number, "Not a Valid hexadecimal number") \
  X(Not_Valid_Port_Bit_Combination, "Not a valid Port/Bit combination") \
  X(Not_Valid_Port_Declaration, "Not a valid Port declaration") \
  X(Nul_Character_Line, "NUL character in the line") \
  X(Operand_Grouped_Otherwise, "The assembler groups the operators of '{}' otherwise than BASIC: put brackets around the part meant first") \
  X(Offset_Must_Be_Constant, "A register's address, offset or bit must be a constant value") \
  X(Only_Constant_Values_In_Table, "Only Constant values allowed in {} table") \
  X(Only_Dec_Dec3_Modifier_12_Bit, "Only DEC or DEC3 modifier supported with 12-bit devices") \
  X(Only_Four_Bytes_Contain_Byte, "Only DWORD or FLOAT type variables contain a {} BYTE") \
  X(Operator_Missing, "Operator missing") \
  X(Optional_High_Low_Port_Bit_Only, "Optional HIGH/LOW only allowed when PORT.BIT used for PIN assignment") \
  X(Org_Over_Configuration_Words, "Configuration words are set with CONFIG: ORG places data over them at ${}") \
  X(Org_Over_Default_Configuration, "Configuration words hold the default configuration (CONFIG is not supported with 16-bit core devices): ORG places data over them at ${}") \
  X(Past_First_64K_Program_Memory, "{} cannot reach {} past the first 64K bytes of program memory. Place the {} in the first 64K bytes of program memory") \
  X(Peekcode_Not_Supported, "PEEKCODE command not supported") \
  X(Pic_Device_Allows_I2c_Slave_Mode, "PIC Device only allows I2C Slave mode") \
  X(Pin_Number_Out_Range_0_15, "Pin number {} out of range. 0 to 15 allowed") \
  X(Pin_Tris_Not_Reached, "The library's pin routines do not reach the TRIS register of {} on this Device") \
  X(Pokecode_Not_Supported, "POKECODE command not supported") \
  X(Pulsin_Maximum_Count_Cannot_0, "PULSIN maximum count cannot be 0") \
  X(Pulsin_Maximum_Count_Cannot_Over_65535, "PULSIN maximum count cannot be over 65535") \
  X(Quotes_Missing_In_Declare, "Quotes missing in {} declare!") \
  X(Read_Needs_Variable, "READ needs a variable to read into") \
  X(Readcode_Not_Supported_Use_Cread, "READCODE not supported. Use CREAD instead") \
  X(Bank_Switch_Between_Skip, "A RAM bank switch would stand between a skip and the instruction it skips: the skip's register '{}' lies in another bank") \
  X(Bank_Switch_Before_Skip, "The skip's register '{}' does not lie in RAM bank {}, which the compiled code selects before it") \
  X(Skip_Over_Assembler_Macro, "A skip cannot pass over {}: the assembler writes it as {} instructions") \
  X(Skip_Over_Assembler_Text, "A skip cannot pass over {}: the assembler may write it as more than one instruction") \
  X(Skip_Over_Several_Instructions, "A skip cannot pass over {}: {} makes it more than one instruction") \
  X(Added_Words_Page_Boundary, "The words the compiler writes beside {} run past a code page boundary, where the page the program's lines found cannot be selected again: write the line outside conditional assembly and macros, or move it off the boundary") \
  X(Skip_Label_Page_Boundary, "A skip cannot pass over {}: a code page boundary falls between the label after the skip and it") \
  X(Program_Jump_Refused, "The jump '{}'{} cannot reach the instruction the program's own lines name past what the compiler writes among them: {}") \
  X(Listing_Skip_Passes_Over_Other, "The assembler's listing shows the skip '{}'{} passing over other than one instruction") \
  X(Program_Jump_Misses, "The assembled code shows the jump '{}'{} missing the instruction the program's own lines name") \
  X(Include_File_Not_Found, "Include file {} Cannot be found") \
  X(Include_Not_First_On_Line, "INCLUDE must be the first word of its line: only there is the file read") \
  X(Included_File_Too_Deep, "{} cannot be written in place of its include line: the files it includes nest more than {} deep") \
  X(Retfie_Fast_Low_Priority_Handler, "RETFIE FAST not allowed in the low priority interrupt handler: a high priority interrupt overwrites the shadow registers") \
  X(Separator_Backslash_Missing, "Seperator '\\' missing") \
  X(Serial_Mode_Rate_Refused, "{} mode {} ({} baud) cannot be produced with a {}: the nearest rate is {}") \
  X(Set_Defaults_In_Arm, "SET_DEFAULTS inside conditional assembly that a build may drop: the settings hold one value for every build. Give it outside #IF") \
  X(Setting_Refused, "{}") \
  X(Delay_Crystal_Refused, "Crystal Frequency of {}MHz not supported by the {}, which {} needs") \
  X(Sin_Into_Float, "SIN command cannot return its value to a FLOAT type variable") \
  X(Sound2_Not_On_12_Bit, "SOUND2 command not available on 12-bit core devices") \
  X(Statement_Between_While_Endw, "BASIC statements cannot be used between #WHILE and #ENDW: the assembler would place their labels again on every round") \
  X(Step_Values_Larger_255_Not_Supported, "STEP values larger than 255 not supported with a BYTE variable") \
  X(Step_Values_Larger_65535_Not_Supported, "STEP values larger than 65535 not supported with a WORD variable") \
  X(Str_Length_Larger_Elements, "STR length {} is larger than the {} elements of {}") \
  X(Str_Length_Range, "STR length must be from 1 to {}") \
  X(Str_Length_Zero, "STR length cannot be 0") \
  X(Str_Modifier_Not_Supported_12_Bit, "STR modifier not supported with 12-bit core devices") \
  X(Symbol_Declaration_Missing_Incorrect, "Symbol declaration missing or incorrect") \
  X(Table_Holds_More_32768_Bytes, "Table holds more than 32768 bytes") \
  X(Timeout_Label_Valid_Basic_Label_Name, "TIMEOUT LABEL must be a valid BASIC label name") \
  X(Timeout_Used_Conjunction_Flow_Control_Pin, "TIMEOUT must be used in conjunction with a FLOW control pin") \
  X(Toggle_Does_Not_Support_Dword_Type, "TOGGLE does not support DWORD type variables") \
  X(Toggle_Does_Not_Support_Float_Type, "TOGGLE does not support FLOAT type variables") \
  X(Toggle_Does_Not_Support_Floating_Point, "TOGGLE does not support floating point constants") \
  X(Toggle_Needs_Pin_Not_Whole_Port, "TOGGLE needs a PIN, not a whole PORT") \
  X(Too_Few_Elements_Array_Declaration_Minimum, "Too few elements in ARRAY '{}' Declaration. Minimum value is 1") \
  X(Too_Few_Elements_Of_Type, "Too few elements in {} array '{}' declaration. Minimum value is 1") \
  X(Too_Many_Elements_Array_Declaration_Maximum, "Too many elements in ARRAY '{}' Declaration. Maximum value is {}") \
  X(Too_Many_Elements_Byte_Array_Declaration, "Too many elements in BYTE array '{}' declaration. Maximum value is 256") \
  X(Too_Many_Elements_Of_Type, "Too many elements in {} array '{}' declaration. Maximum value is {}") \
  X(Too_Many_Elements_Word_Array_Declaration, "Too many elements in WORD array '{}' declaration. Maximum value is 128") \
  X(Too_Many_Labels, "Too many labels. The compiler's table holds {}") \
  X(Too_Many_Macros, "Too many macros. The compiler's table holds {}") \
  X(Too_Many_Values_For_Array, "Too many values for the length of the assignment ARRAY") \
  X(Too_Many_Variables_Constants_Aliases, "Too many variables, constants and aliases. The compiler's table holds {}") \
  X(Type_Variables_Not_Supported_With, "{} type variables not supported with {}") \
  X(Unknown_Constant_Declaration, "Unknown CONSTANT Declaration") \
  X(Tris_Cannot_Be_Assigned, "TRIS is an instruction, not a register: assign the direction register ({}) instead") \
  X(Tris_Operand_Not_Port, "TRIS sets the direction of {} only: '{}' is none of them") \
  X(Tris_Not_On_16_Bit, "TRIS instruction not available on 16-bit core devices: assign the direction register ({}) instead") \
  X(Unknown_Conversion_Type_Chr, "Unknown Conversion type in CHR$") \
  X(Unknown_Conversion_Type_Val, "Unknown Conversion type in VAL") \
  X(Unknown_Enable_Request, "Unknown {} request") \
  X(Unknown_Illegal_Assignment_Variable_Type, "Unknown or Illegal Assignment variable type") \
  X(Unknown_Operator, "Unknown operator") \
  X(Unknown_Port, "Unknown PORT") \
  X(Unknown_Port_Definition, "Unknown port Definition") \
  X(Unnecessary_Dig_Expression_Two_Constant_Values, "Unnecessary DIG expression of two constant values") \
  X(Unnecessary_Rev_Expression_Two_Constant_Values, "Unnecessary REV expression of two constant values") \
  X(Unrecognised_Character, "Unrecognised character ' {} '") \
  X(Unrecognised_Characters, "Unrecognised characters ' {} '") \
  X(Unrecognised_Extension_Variable, "Unrecognised Extention to variable") \
  X(Unrecognised_Library_Subroutine_Name, "Unrecognised library subroutine name") \
  X(Unrecognised_Unsupported_Expression_Type, "Unrecognised, or Unsupported Expression type") \
  X(Unsupported_Dig_Operation, "Unsupported DIG operation") \
  X(Unsupported_Max_Operation, "Unsupported MAX operation") \
  X(Unsupported_Min_Operation, "Unsupported MIN operation") \
  X(Unsupported_Rev_Operation, "Unsupported REV operation") \
  X(Unsupported_Variable_Type, "'{}' is an unsupported variable type for {}") \
  X(Unsupported_Variable_Type_Loadbit, "'{}' is an unsupported variable type for LOADBIT") \
  X(Usb_Needs_Indirect_Bank_Bit, "USB commands are only supported on 14-bit core devices") \
  X(User_Label_Cannot_Expression, "User LABEL cannot be an expression") \
  X(User_Variable_Button_Cannot_Expression, "User variable in BUTTON cannot be an expression") \
  X(User_Variable_Button_Suitable_Type, "User variable in BUTTON must be of a suitable type") \
  X(Value_Cannot_Separated_Fit_14_Bit, "Value cannot be seperated to fit a 14-bit word") \
  X(Value_Cannot_Separated_Two_14_Bit, "Value cannot be seperated into two 14-bit words") \
  X(Value_Does_Not_Fit_14_Bit, "Value does not fit a 14-bit word") \
  X(Value_Expected, "Value Expected") \
  X(Value_Out_Of_Range_For, "Value out of range for {}") \
  X(Value_Too_Large_65535_Maximum, "Value too large for {}. 65535 is the maximum") \
  X(Values_Above_65535_With_Ncd, "Values larger than 65535 not supported with NCD") \
  X(Variable_Not_Label, "Variable '{}' is not a label") \
  X(Variable_16_Bits, "Variable '{}' Only has 16-bits") \
  X(Variable_8_Bits, "Variable '{}' Only has 8-bits") \
  X(Variable_At_Variable_Outside, "Variable '{}' AT {} reaches bytes that are not {}'s. Place it within that variable") \
  X(Variable_Address_Context_Save, "Variable '{}' AT address {} shares its RAM with the interrupt's context save registers") \
  X(Variable_Address_Does_Not_Fit_32, "Variable '{}' AT address {} does not fit 32 bits") \
  X(Variable_Address_Does_Not_Fit_Ram, "Variable '{}' AT address {} does not fit the RAM of the PICmicro. Highest address is {}") \
  X(Variable_Address_No_Ram, "Variable '{}' AT address {} reaches address {}, where the PICmicro has no RAM") \
  X(Variable_Address_Splits_Bank, "Variable '{}' AT address {} does not keep its bytes together in one RAM bank. Place it within one RAM bank") \
  X(Variable_Already_Bit_Type, "Variable {} is already a BIT type") \
  X(Variable_Declared_Earlier_Different_Type, "Variable '{}' Declared earlier as a different type") \
  X(Variable_Expected, "Variable Expected") \
  X(Variable_Lies_Ram_Bank_Which_Device, "Variable '{}' lies in RAM bank {}, which this device cannot select") \
  X(Variable_Names_Cannot_Contain_Character, "Variable names cannot contain the character '{}'") \
  X(Variable_Names_Cannot_Start_Numeric_Value, "Variable names cannot start with a numeric value") \
  X(Variable_Not_Defined, " Variable ' {} ' not defined") \
  X(Variable_Seperator_Missing, "Variable seperator '\\' missing") \
  X(Variable_Type_Declaration_Missing_Incorrect, "Variable type declaration missing or incorrect") \
  X(Word_Requires, "{} requires {}{}") \
  X(Write_Not_Supported_Use_Ewrite, "WRITE command not supported. Use EWRITE instead") \
  X(Writecode_Not_Supported_Use_Cwrite, "WRITECODE not supported. Use CWRITE instead")
// clang-format on

enum class Message : uint16_t {
// Keeps an entry's name and drops its text, so the enum carries no strings; a table of the texts
// takes a second expansion of the same list with a macro that keeps `text`. Both then follow one
// order, which lets an enumerator's value serve as the index of its text. The values count from 0:
// `Adc_Layout_Not_Supported` is 0 and `Adin_Not_On_12_Bit` is 1. An entry put in the middle moves
// the value of each one after it, so the numbers hold for one build only and should not be stored.
#define KESTRA_MESSAGE_NAME(name, text) name,
  // Passes the macro's name in as `X`, which the list applies to each entry; the comma after the
  // last one is allowed in an enum. A name used twice stops the build here. In the list, each
  // entry but the last needs its trailing backslash, and a "//" comment between entries would
  // swallow the rest, since the lines are joined before comments are removed. The number and order
  // of "{}" in a text are part of its entry: `Hpwm_Frequency_Out_Of_Reach` takes four parts, the
  // frequency asked for, the crystal's, the lowest and the highest, so changing them means
  // changing its reports too.
  KESTRA_MESSAGES(KESTRA_MESSAGE_NAME)
#undef KESTRA_MESSAGE_NAME
};

}  // namespace kestra
