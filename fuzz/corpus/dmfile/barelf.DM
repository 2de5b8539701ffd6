Automatic
0
.01
1




line9
Part é
more@ENDDM@tail