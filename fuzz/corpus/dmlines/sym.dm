10x10
0
0.1






HELLO\x1D@ENDDM@