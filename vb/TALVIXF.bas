Attribute VB_Name = "TALVIXF"
' SPDX-License-Identifier: MIT
' TALVIXF.bas - declarations of every function of TALVIXF.DLL for
' Visual Basic 6 and VBA (32-bit and 64-bit Office).
'
' How to call:
'   * Texts go ByVal As String. Visual Basic hands the DLL a NUL-terminated
'     copy in the ANSI code page (Shift-JIS on Japanese Windows) and copies
'     any change back into the variable after the call.
'   * A result area is a String that already holds enough characters before
'     the call: a fixed-length string (Dim Area As String * 256) or a filled
'     one (Area = String$(256, vbNullChar)). The DLL never learns its size;
'     the comment above each function says how much it may write. The result
'     text ends at the first NUL: Left$(Area, InStr(Area, vbNullChar) - 1).
'   * Integer is 16 bits, Long is 32 bits. Five functions return a Long;
'     declaring one of them As Integer gives its low 16 bits.
'   * Put the DLL of the right width where Windows finds it: 32-bit for VB6
'     and 32-bit Office, 64-bit for 64-bit Office. A folder on PATH works, as
'     does the current directory at the first call (ChDrive and ChDir to the
'     DLL's folder), or a full path written after Lib.
'   * File names are used as given; a relative name is taken from the current
'     drive and directory.
'   * Bytes outside Shift-JIS do not survive a String: the conversion to
'     Unicode and back changes some EUC and EBCDIC bytes. The Byte forms
'     (SJ2EUCToBytes, EUC2SJFromBytes, EBC2ASCFromBytes) take or give those
'     bytes in a Byte array: pass its first element, b(0), ByRef. An input
'     array ends with a 0 byte; a result array has the room the function
'     needs. TALVIXFHelpers.bas wraps them, sizes the areas and loads the DLL.
Option Explicit

#If VBA7 Then

' ---- Records and files ---------------------------------------------------

' Record RecordNumber (1 = first) of FileName into Record, which needs 1024
' characters (String * 1024). Returns the record's length, 0 for an empty
' record, -1 when it cannot be read.
Public Declare PtrSafe Function SelectFiles Lib "TALVIXF.DLL" Alias "SELECTFILES" _
    (ByVal FileName As String, ByVal RecordNumber As Long, ByVal Record As String) As Integer

' Copies Source to Result without record RecordNumber (0 = first). Returns
' the records written, 0 on failure. No area.
Public Declare PtrSafe Function Purge Lib "TALVIXF.DLL" Alias "PURGE" _
    (ByVal Source As String, ByVal Result As String, ByVal RecordNumber As Integer) As Integer

' Renames OldName to NewName, replacing a file of that name. Returns 0 on
' success, -1 on failure. No area.
Public Declare PtrSafe Function RenameFiles Lib "TALVIXF.DLL" Alias "RENAMEFILES" _
    (ByVal OldName As String, ByVal NewName As String) As Integer

' Kind 1: is PathName a file? Kind 4: is it a folder ("C:\" is, "C:" is not)?
' Returns 0 yes, -1 no. No area.
Public Declare PtrSafe Function Exists Lib "TALVIXF.DLL" Alias "EXISTS" _
    (ByVal PathName As String, ByVal Kind As Integer) As Integer

' Cuts records StartRecord to EndRecord (from 0), bytes StartByte up to
' EndByte (from 0), of Source into Result. Options: 1 leaves out a
' double-byte character cut by an edge, 0 takes it in. Returns the lines
' written, 0 on failure. No area.
Public Declare PtrSafe Function ScopeFiles Lib "TALVIXF.DLL" Alias "SCOPEFILES" _
    (ByVal Source As String, ByVal Result As String, ByVal StartRecord As Integer, _
     ByVal StartByte As Integer, ByVal EndRecord As Integer, ByVal EndByte As Integer, _
     ByVal Options As Integer) As Integer

' Copies Source to Result with every Search replaced by Replacement. Returns
' the number of replacements. No area.
Public Declare PtrSafe Function EditFiles Lib "TALVIXF.DLL" Alias "EDITFILES" _
    (ByVal Source As String, ByVal Result As String, ByVal Search As String, _
     ByVal Replacement As String) As Integer

' ---- Columns and merging -------------------------------------------------

' Field FieldNumber (from 1) of Text into Field. Mode 1 comma fields, other
' modes blank fields (blank mode also trims Text in place). Field needs the
' field's length plus 3 characters: String * 256 takes fields of up to 253
' bytes. Returns 0 found, 1 not found.
Public Declare PtrSafe Function EXtract Lib "TALVIXF.DLL" Alias "EXTRACT" _
    (ByVal Mode As Integer, ByVal FieldNumber As Integer, ByVal Text As String, _
     ByVal Field As String) As Integer

' Writes Source to Result without column Column (1 to 128). Mode 1 comma,
' 2 blank, 3 blank joined by four blanks. Returns the lines written, 0 on
' failure. No area.
Public Declare PtrSafe Function CutColFiles Lib "TALVIXF.DLL" Alias "CUTCOLFILES" _
    (ByVal Source As String, ByVal Result As String, ByVal Column As Integer, _
     ByVal Mode As Integer) As Long

' Quotes the columns marked "C" in ColumnMarks (one character per column):
' QuoteKind 1 with ', 2 with ". Mode 1 comma fields, other blank fields.
' Overwrite 1 then replaces Source by Result. Returns the lines written, 0 on
' failure. No area.
Public Declare PtrSafe Function QuoteFiles Lib "TALVIXF.DLL" Alias "QUOTEFILES" _
    (ByVal Source As String, ByVal Result As String, ByVal ColumnMarks As String, _
     ByVal Mode As Integer, ByVal QuoteKind As Integer, ByVal Overwrite As Integer) As Long

' Moves column Column (1 to 128) of Source into the file Clip; modes as for
' CutColFiles. Returns the lines written to both files, 0 on failure. No area.
Public Declare PtrSafe Function Dextract Lib "TALVIXF.DLL" Alias "DEXTRACT" _
    (ByVal Source As String, ByVal Clip As String, ByVal Column As Integer, _
     ByVal Mode As Integer) As Long

' Joins JoinFile beside BaseFile, record by record, into Result; join record
' 0 lands beside base record StartRecord. Mode 0 nothing between, 1 comma,
' 2 blank, 3 tab, other values the separator of the previous call. Returns
' the records written; -1, -2, -3 when the base, join or result file cannot
' be opened. No area.
Public Declare PtrSafe Function AddFiles Lib "TALVIXF.DLL" Alias "ADDFILES" _
    (ByVal BaseFile As String, ByVal JoinFile As String, ByVal Result As String, _
     ByVal StartRecord As Integer, ByVal Mode As Integer) As Long

' Sets the merge separator from Mode as AddFiles does and checks FileName.
' The other arguments are not read. Returns 999, or -1 when the file cannot
' be opened. No area.
Public Declare PtrSafe Function InsColFiles Lib "TALVIXF.DLL" Alias "INSCOLFILES" _
    (ByVal FileName As String, ByVal Unused2 As Long, ByVal Unused3 As Long, _
     ByVal Unused4 As Integer, ByVal Mode As Integer, ByVal Unused6 As Integer) As Long

' ---- Strings -------------------------------------------------------------

' The part of Text before Key into Part, which needs its length plus 1
' (String * 256 takes 255 bytes). Returns its length, 0 when not found.
Public Declare PtrSafe Function before Lib "TALVIXF.DLL" Alias "BEFORE" _
    (ByVal Text As String, ByVal Key As String, ByVal Part As String) As Integer

' The part of Text after Key into Part, which needs its length plus 1
' (String * 256 takes 255 bytes). Returns its length, 0 when not found.
Public Declare PtrSafe Function after Lib "TALVIXF.DLL" Alias "AFTER" _
    (ByVal Text As String, ByVal Key As String, ByVal Part As String) As Integer

' The file name after the last \ of Path into NamePart, which needs its
' length plus 1 (String * 256). CaseMode 0 as it is, 1 upper, 2 lower case.
' Returns its length, 0 on failure.
Public Declare PtrSafe Function entryname Lib "TALVIXF.DLL" Alias "ENTRYNAME" _
    (ByVal Path As String, ByVal NamePart As String, ByVal CaseMode As Integer) As Integer

' Trims Text in place and classifies it: 1 text, -1 integer, -2 decimal
' number, -4 cannot be classified. No area.
Public Declare PtrSafe Function Types Lib "TALVIXF.DLL" Alias "TYPES" _
    (ByVal Text As String) As Integer

' Bits 8 to 15 of Value, 0 to 255.
Public Declare PtrSafe Function HighByte Lib "TALVIXF.DLL" Alias "HIGHBYTE" _
    (ByVal Value As Integer) As Integer

' Bits 0 to 7 of Value, 0 to 255.
Public Declare PtrSafe Function LowByte Lib "TALVIXF.DLL" Alias "LOWBYTE" _
    (ByVal Value As Integer) As Integer

' The low byte of High as bits 8 to 15, the low byte of Low as bits 0 to 7.
Public Declare PtrSafe Function PackInt Lib "TALVIXF.DLL" Alias "PACKINT" _
    (ByVal High As Integer, ByVal Low As Integer) As Integer

' ---- Code conversions ----------------------------------------------------

' Shift-JIS Text to EUC in Converted, which needs twice the length of Text
' plus 1 (String * 256 for texts of up to 127 bytes). Returns the length.
Public Declare PtrSafe Function SJ2EUC Lib "TALVIXF.DLL" Alias "SJ2EUC" _
    (ByVal Text As String, ByVal Converted As String) As Integer

' EUC Text to Shift-JIS in Converted, which needs the length of Text plus 2
' (String * 256 for texts of up to 254 bytes). Returns the length.
Public Declare PtrSafe Function EUC2SJ Lib "TALVIXF.DLL" Alias "EUC2SJ" _
    (ByVal Text As String, ByVal Converted As String) As Integer

' EBCDIC Text to ASCII in Converted, which needs the length of Text plus 1
' (String * 256 for texts of up to 255 bytes). Returns the bytes converted.
Public Declare PtrSafe Function EBC2ASC Lib "TALVIXF.DLL" Alias "EBC2ASC" _
    (ByVal Text As String, ByVal Converted As String) As Integer

' Converts Source into Result: Direction 1 UNIX form to DOS form, 0 DOS form
' to UNIX form. Returns the lines converted, 0 on failure. No area.
Public Declare PtrSafe Function UnixDos Lib "TALVIXF.DLL" Alias "UNIXDOS" _
    (ByVal Source As String, ByVal Result As String, ByVal Direction As Integer) As Integer

' ---- Code conversions on Byte arrays -------------------------------------

' EUC is not Shift-JIS: given back in a String, EUC bytes go through the
' code page on their way into Unicode, and some are changed for good (a
' Shift-JIS lead byte without its partner, a pair Shift-JIS lacks). These
' forms put the EUC side into a Byte array, untouched: pass b(0) of an array
' with room for twice the length of Text plus 1 byte.
Public Declare PtrSafe Function SJ2EUCToBytes Lib "TALVIXF.DLL" Alias "SJ2EUC" _
    (ByVal Text As String, ByRef Converted As Byte) As Integer

' The EUC text from a Byte array, b(0) passed, ending with a 0 byte (the
' array has one byte more than the text); Converted needs the length of the
' text plus 2 characters. A String would change the EUC bytes on their way in.
Public Declare PtrSafe Function EUC2SJFromBytes Lib "TALVIXF.DLL" Alias "EUC2SJ" _
    (ByRef Text As Byte, ByVal Converted As String) As Integer

' The EBCDIC text from a Byte array, b(0) passed, ending with a 0 byte;
' Converted needs the length of the text plus 1 character. The EBCDIC letters
' a to r (0x81 to 0x99) and S to Z (0xE2 to 0xE9) and the digits (0xF0 to
' 0xF9) are Shift-JIS lead bytes, which a String would change on their way in.
Public Declare PtrSafe Function EBC2ASCFromBytes Lib "TALVIXF.DLL" Alias "EBC2ASC" _
    (ByRef Text As Byte, ByVal Converted As String) As Integer

' The file functions take file names only; no other function takes text
' outside Shift-JIS.

' ---- Numeric summaries ---------------------------------------------------

' Each value's share of the total into Ratios, and maximum, minimum, mean
' and total into Summary; both need 1025 characters (String * 1025). Mode 1
' comma, other blank (blank mode trims Values in place). LogIt 1 appends
' the summary to statis.txt in the current directory. Returns 0, or -1.
Public Declare PtrSafe Function Statistic Lib "TALVIXF.DLL" Alias "STATISTIC" _
    (ByVal Values As String, ByVal Ratios As String, ByVal Summary As String, _
     ByVal Mode As Integer, ByVal LogIt As Integer) As Integer

' Mean and sample standard deviation of the numbers of DataFile, one per
' line, into Result, which needs 1025 characters (String * 1025). Returns the
' number of samples, 0 on failure.
Public Declare PtrSafe Function StandardDev Lib "TALVIXF.DLL" Alias "STANDARDDEV" _
    (ByVal DataFile As String, ByVal Result As String) As Integer

' ---- Frame ---------------------------------------------------------------

' The exit procedure; returns 1 and does nothing. Callers need not call it.
Public Declare PtrSafe Function Wep Lib "TALVIXF.DLL" Alias "WEP" _
    (ByVal Kind As Integer) As Integer

' An entry without arguments; returns 0.
Public Declare PtrSafe Function ExportedStub Lib "TALVIXF.DLL" Alias "___EXPORTEDSTUB" () As Integer

#Else

' Visual Basic 6 and Office before VBA 7: the same declarations.

' ---- Records and files ---------------------------------------------------

Public Declare Function SelectFiles Lib "TALVIXF.DLL" Alias "SELECTFILES" _
    (ByVal FileName As String, ByVal RecordNumber As Long, ByVal Record As String) As Integer

Public Declare Function Purge Lib "TALVIXF.DLL" Alias "PURGE" _
    (ByVal Source As String, ByVal Result As String, ByVal RecordNumber As Integer) As Integer

Public Declare Function RenameFiles Lib "TALVIXF.DLL" Alias "RENAMEFILES" _
    (ByVal OldName As String, ByVal NewName As String) As Integer

Public Declare Function Exists Lib "TALVIXF.DLL" Alias "EXISTS" _
    (ByVal PathName As String, ByVal Kind As Integer) As Integer

Public Declare Function ScopeFiles Lib "TALVIXF.DLL" Alias "SCOPEFILES" _
    (ByVal Source As String, ByVal Result As String, ByVal StartRecord As Integer, _
     ByVal StartByte As Integer, ByVal EndRecord As Integer, ByVal EndByte As Integer, _
     ByVal Options As Integer) As Integer

Public Declare Function EditFiles Lib "TALVIXF.DLL" Alias "EDITFILES" _
    (ByVal Source As String, ByVal Result As String, ByVal Search As String, _
     ByVal Replacement As String) As Integer

' ---- Columns and merging -------------------------------------------------

Public Declare Function EXtract Lib "TALVIXF.DLL" Alias "EXTRACT" _
    (ByVal Mode As Integer, ByVal FieldNumber As Integer, ByVal Text As String, _
     ByVal Field As String) As Integer

Public Declare Function CutColFiles Lib "TALVIXF.DLL" Alias "CUTCOLFILES" _
    (ByVal Source As String, ByVal Result As String, ByVal Column As Integer, _
     ByVal Mode As Integer) As Long

Public Declare Function QuoteFiles Lib "TALVIXF.DLL" Alias "QUOTEFILES" _
    (ByVal Source As String, ByVal Result As String, ByVal ColumnMarks As String, _
     ByVal Mode As Integer, ByVal QuoteKind As Integer, ByVal Overwrite As Integer) As Long

Public Declare Function Dextract Lib "TALVIXF.DLL" Alias "DEXTRACT" _
    (ByVal Source As String, ByVal Clip As String, ByVal Column As Integer, _
     ByVal Mode As Integer) As Long

Public Declare Function AddFiles Lib "TALVIXF.DLL" Alias "ADDFILES" _
    (ByVal BaseFile As String, ByVal JoinFile As String, ByVal Result As String, _
     ByVal StartRecord As Integer, ByVal Mode As Integer) As Long

Public Declare Function InsColFiles Lib "TALVIXF.DLL" Alias "INSCOLFILES" _
    (ByVal FileName As String, ByVal Unused2 As Long, ByVal Unused3 As Long, _
     ByVal Unused4 As Integer, ByVal Mode As Integer, ByVal Unused6 As Integer) As Long

' ---- Strings -------------------------------------------------------------

Public Declare Function before Lib "TALVIXF.DLL" Alias "BEFORE" _
    (ByVal Text As String, ByVal Key As String, ByVal Part As String) As Integer

Public Declare Function after Lib "TALVIXF.DLL" Alias "AFTER" _
    (ByVal Text As String, ByVal Key As String, ByVal Part As String) As Integer

Public Declare Function entryname Lib "TALVIXF.DLL" Alias "ENTRYNAME" _
    (ByVal Path As String, ByVal NamePart As String, ByVal CaseMode As Integer) As Integer

Public Declare Function Types Lib "TALVIXF.DLL" Alias "TYPES" _
    (ByVal Text As String) As Integer

Public Declare Function HighByte Lib "TALVIXF.DLL" Alias "HIGHBYTE" _
    (ByVal Value As Integer) As Integer

Public Declare Function LowByte Lib "TALVIXF.DLL" Alias "LOWBYTE" _
    (ByVal Value As Integer) As Integer

Public Declare Function PackInt Lib "TALVIXF.DLL" Alias "PACKINT" _
    (ByVal High As Integer, ByVal Low As Integer) As Integer

' ---- Code conversions ----------------------------------------------------

Public Declare Function SJ2EUC Lib "TALVIXF.DLL" Alias "SJ2EUC" _
    (ByVal Text As String, ByVal Converted As String) As Integer

Public Declare Function EUC2SJ Lib "TALVIXF.DLL" Alias "EUC2SJ" _
    (ByVal Text As String, ByVal Converted As String) As Integer

Public Declare Function EBC2ASC Lib "TALVIXF.DLL" Alias "EBC2ASC" _
    (ByVal Text As String, ByVal Converted As String) As Integer

Public Declare Function UnixDos Lib "TALVIXF.DLL" Alias "UNIXDOS" _
    (ByVal Source As String, ByVal Result As String, ByVal Direction As Integer) As Integer

' ---- Code conversions on Byte arrays -------------------------------------

Public Declare Function SJ2EUCToBytes Lib "TALVIXF.DLL" Alias "SJ2EUC" _
    (ByVal Text As String, ByRef Converted As Byte) As Integer

Public Declare Function EUC2SJFromBytes Lib "TALVIXF.DLL" Alias "EUC2SJ" _
    (ByRef Text As Byte, ByVal Converted As String) As Integer

Public Declare Function EBC2ASCFromBytes Lib "TALVIXF.DLL" Alias "EBC2ASC" _
    (ByRef Text As Byte, ByVal Converted As String) As Integer

' ---- Numeric summaries ---------------------------------------------------

Public Declare Function Statistic Lib "TALVIXF.DLL" Alias "STATISTIC" _
    (ByVal Values As String, ByVal Ratios As String, ByVal Summary As String, _
     ByVal Mode As Integer, ByVal LogIt As Integer) As Integer

Public Declare Function StandardDev Lib "TALVIXF.DLL" Alias "STANDARDDEV" _
    (ByVal DataFile As String, ByVal Result As String) As Integer

' ---- Frame ---------------------------------------------------------------

Public Declare Function Wep Lib "TALVIXF.DLL" Alias "WEP" _
    (ByVal Kind As Integer) As Integer

Public Declare Function ExportedStub Lib "TALVIXF.DLL" Alias "___EXPORTEDSTUB" () As Integer

#End If
