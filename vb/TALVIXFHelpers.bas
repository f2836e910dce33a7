Attribute VB_Name = "TALVIXFHelpers"
' SPDX-License-Identifier: MIT
' TALVIXFHelpers.bas - functions that make TALVIXF.DLL easy to call from
' Visual Basic 6 and VBA (32-bit and 64-bit Office). Import TALVIXF.bas as
' well: these functions call its declarations.
'
'   LoadTalvixf(Folder)   loads the DLL of this Office's width from Folder\x86
'                         or Folder\x64, so that one workbook serves both
'   NewArea(Text, Extra)  a result area with room for Text's bytes plus Extra
'   AreaText(Area)        the text of an area, up to its first NUL
'   ExtractText, BeforeText, AfterText, EntryNameText
'                         EXtract, before, after and entryname returning the
'                         result as a String, with areas sized from the input
'   SJ2EUCBytes(Text)     Shift-JIS text to EUC bytes (a Byte array)
'   EUC2SJBytes(Euc)      EUC bytes to Shift-JIS text
'   EBC2ASCBytes(Ebcdic)  EBCDIC bytes to ASCII text
'
' EUC and EBCDIC stay in Byte arrays: a String would change some of their
' bytes on the way to Unicode and back (see TALVIXF.bas).
Option Explicit

#If VBA7 Then
Private Declare PtrSafe Function LoadLibraryW Lib "kernel32" (ByVal FileName As LongPtr) As LongPtr
#Else
Private Declare Function LoadLibraryW Lib "kernel32" (ByVal FileName As Long) As Long
#End If

' Loads TALVIXF.DLL from the folder of the release that matches this program:
' Folder\x64\TALVIXF.DLL under 64-bit Office, Folder\x86\TALVIXF.DLL under
' 32-bit Office and VB6. The declarations name "TALVIXF.DLL" without a folder
' and bind to the file already loaded, so call this once before the first
' call, for example in Workbook_Open with ThisWorkbook.Path. Returns True when
' the DLL is loaded; False when it is missing or of the other width.
Public Function LoadTalvixf(ByVal Folder As String) As Boolean
    Dim Path As String
    If Len(Folder) > 0 And Right$(Folder, 1) <> "\" Then Folder = Folder & "\"
#If Win64 Then
    Path = Folder & "x64\TALVIXF.DLL"
#Else
    Path = Folder & "x86\TALVIXF.DLL"
#End If
    ' The path goes as Unicode, so a folder of any name will do.
    LoadTalvixf = (LoadLibraryW(StrPtr(Path)) <> 0)
End Function

' A result area for a function whose result can be as long as Text: as many
' bytes as Text takes in the code page (a double-byte character takes two),
' plus Extra, all NUL.
Public Function NewArea(ByVal Text As String, ByVal Extra As Long) As String
    NewArea = String$(LenB(StrConv(Text, vbFromUnicode)) + Extra, vbNullChar)
End Function

' The text of an area up to its first NUL; all of it when it holds none.
Public Function AreaText(ByVal Area As String) As String
    Dim Ends As Long
    Ends = InStr(Area, vbNullChar)
    If Ends = 0 Then
        AreaText = Area
    Else
        AreaText = Left$(Area, Ends - 1)
    End If
End Function

' Field FieldNumber (from 1) of Text: Mode 1 comma fields, other modes blank
' fields. "" when Text has no such field. Text itself is not changed.
Public Function ExtractText(ByVal Mode As Integer, ByVal FieldNumber As Integer, _
                            ByVal Text As String) As String
    Dim Field As String
    Field = NewArea(Text, 3)
    If EXtract(Mode, FieldNumber, Text, Field) = 0 Then ExtractText = AreaText(Field)
End Function

' The part of Text before Key, from its first non-blank character on; ""
' when Key does not occur or starts the text.
Public Function BeforeText(ByVal Text As String, ByVal Key As String) As String
    Dim Part As String
    Part = NewArea(Text, 1)
    If before(Text, Key, Part) > 0 Then BeforeText = AreaText(Part)
End Function

' The part of Text after Key; "" when Key does not occur or ends the text.
Public Function AfterText(ByVal Text As String, ByVal Key As String) As String
    Dim Part As String
    Part = NewArea(Text, 1)
    If after(Text, Key, Part) > 0 Then AfterText = AreaText(Part)
End Function

' The file name after the last \ of Path: CaseMode 0 as it is, 1 upper case,
' 2 lower case. "" when Path ends with \ or is shorter than 2 characters.
Public Function EntryNameText(ByVal Path As String, Optional ByVal CaseMode As Integer = 0) _
    As String
    Dim NamePart As String
    NamePart = NewArea(Path, 1)
    If entryname(Path, NamePart, CaseMode) > 0 Then EntryNameText = AreaText(NamePart)
End Function

' Shift-JIS Text as EUC bytes. An empty text gives an empty array.
Public Function SJ2EUCBytes(ByVal Text As String) As Byte()
    Dim Euc() As Byte
    Dim Length As Long
    ReDim Euc(0 To 2 * LenB(StrConv(Text, vbFromUnicode)))
    Length = SJ2EUCToBytes(Text, Euc(0))
    If Length = 32767 Then Length = ResultLength(Euc, Length)
    If Length > 0 Then
        ReDim Preserve Euc(0 To Length - 1)
        SJ2EUCBytes = Euc
    Else
        SJ2EUCBytes = vbNullString
    End If
End Function

' EUC bytes as Shift-JIS text. An empty array gives "".
Public Function EUC2SJBytes(Euc() As Byte) As String
    Dim Text() As Byte
    Dim Converted As String
    If ByteCount(Euc) = 0 Then Exit Function
    Text = NulTerminated(Euc)
    Converted = String$(ByteCount(Euc) + 2, vbNullChar)
    If EUC2SJFromBytes(Text(0), Converted) > 0 Then EUC2SJBytes = AreaText(Converted)
End Function

' EBCDIC bytes as ASCII text, up to the first byte without an ASCII
' counterpart. An empty array gives "".
Public Function EBC2ASCBytes(Ebcdic() As Byte) As String
    Dim Text() As Byte
    Dim Converted As String
    If ByteCount(Ebcdic) = 0 Then Exit Function
    Text = NulTerminated(Ebcdic)
    Converted = String$(ByteCount(Ebcdic) + 1, vbNullChar)
    If EBC2ASCFromBytes(Text(0), Converted) > 0 Then EBC2ASCBytes = AreaText(Converted)
End Function

' The number of bytes of an array; 0 for an array that was never sized.
Private Function ByteCount(Bytes() As Byte) As Long
    On Error GoTo NoBytes
    ByteCount = UBound(Bytes) - LBound(Bytes) + 1
    Exit Function
NoBytes:
    ByteCount = 0
End Function

' A copy of the bytes from index 0, with a 0 byte after them.
Private Function NulTerminated(Bytes() As Byte) As Byte()
    Dim Copy() As Byte
    Dim Count As Long, I As Long
    Count = ByteCount(Bytes)
    ReDim Copy(0 To Count)
    For I = 0 To Count - 1
        Copy(I) = Bytes(LBound(Bytes) + I)
    Next I
    NulTerminated = Copy
End Function

' A result longer than an Integer can count ends at its first 0 byte from
' byte From on.
Private Function ResultLength(Bytes() As Byte, ByVal From As Long) As Long
    ResultLength = From
    Do While ResultLength <= UBound(Bytes)
        If Bytes(ResultLength) = 0 Then Exit Do
        ResultLength = ResultLength + 1
    Loop
End Function
