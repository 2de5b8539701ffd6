16x48
1
0.02
5





[)>\x1e12\x1dABC\x1d123\x1e\x04@ENDDM@