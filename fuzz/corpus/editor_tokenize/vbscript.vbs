Dim x
 x = &H1F& + "a\" ' note
REM end
Sub Main(a)
 obj.sub.Name
End Sub
