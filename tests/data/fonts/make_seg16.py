#!/usr/bin/env python3
"""Writes SEG16.fnt, a stroke font of our own for the tests, the benchmark and the jobtool
examples: every letter and digit drawn from the sixteen segments of a display cell (x 0.1 to
0.9, y 0 at the top to 1 on the base line). Characters without a shape are left empty."""
import sys

P = {
    'TL': (0.1, 0), 'TM': (0.5, 0), 'TR': (0.9, 0),
    'ML': (0.1, 0.5), 'MM': (0.5, 0.5), 'MR': (0.9, 0.5),
    'BL': (0.1, 1), 'BM': (0.5, 1), 'BR': (0.9, 1),
}
S = {
    'a1': ('TL', 'TM'), 'a2': ('TM', 'TR'), 'b': ('TR', 'MR'), 'c': ('MR', 'BR'),
    'd2': ('BR', 'BM'), 'd1': ('BM', 'BL'), 'e': ('BL', 'ML'), 'f': ('ML', 'TL'),
    'g1': ('ML', 'MM'), 'g2': ('MM', 'MR'), 'h': ('TL', 'MM'), 'i': ('TM', 'MM'),
    'j': ('TR', 'MM'), 'k': ('MM', 'BL'), 'l': ('MM', 'BM'), 'm': ('MM', 'BR'),
}
O = 'a1 a2 b c d2 d1 e f'
G = {
    'A': 'e f a1 a2 b c g1 g2', 'B': 'a1 a2 b c d2 d1 i l g2', 'C': 'a2 a1 f e d1 d2',
    'D': 'a1 a2 b c d2 d1 i l', 'E': 'a2 a1 f e d1 d2 g1', 'F': 'a2 a1 f e g1',
    'G': 'a2 a1 f e d1 d2 c g2', 'H': 'f e b c g1 g2', 'I': 'a1 a2 i l d1 d2',
    'J': 'b c d2 d1 e', 'K': 'f e g1 j m', 'L': 'f e d1 d2', 'M': 'e f h j b c',
    'N': 'e f h m c b', 'O': O, 'P': 'e f a1 a2 b g2 g1', 'Q': O + ' m',
    'R': 'e f a1 a2 b g2 g1 m', 'S': 'a2 a1 f g1 g2 c d2 d1', 'T': 'a1 a2 i l',
    'U': 'f e d1 d2 c b', 'V': 'f e k j', 'W': 'f e k m c b', 'X': 'h m j k',
    'Y': 'h j l', 'Z': 'a1 a2 j k d1 d2',
    '0': O + ' j k', '1': 'b c', '2': 'a1 a2 b g2 g1 e d1 d2', '3': 'a1 a2 b c d2 d1 g2',
    '4': 'f g1 g2 b c', '5': 'a2 a1 f g1 g2 c d2 d1', '6': 'a2 a1 f e d1 d2 c g2 g1',
    '7': 'a1 a2 b c', '8': O + ' g1 g2', '9': 'g2 g1 f a1 a2 b c d2 d1',
    '-': 'g1 g2', '+': 'g1 g2 i l', '/': 'j k', '.': 'd1', '*': 'h m j k i l',
}


def segment(name):
    (x1, y1), (x2, y2) = P[S[name][0]], P[S[name][1]]
    return f'{x1:g},{y1:g},{x2:g},{y2:g}'


def main(path):
    lines = []
    for code in range(1, 256):
        ch = chr(code)
        shape = G.get(ch.upper()) if ch.isalpha() else G.get(ch)
        body = ';'.join(segment(s) for s in shape.split()) if shape else ''
        lines.append(f'{code}:{body}')
    with open(path, 'wb') as out:
        out.write(''.join(l + '\r\n' for l in lines).encode('latin-1'))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'SEG16.fnt')
