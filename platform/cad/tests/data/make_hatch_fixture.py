# Writes a small DXF of pattern hatches: a cross-hatch given by its lines,
# a named pattern without lines, a dashed pattern with an origin, islands by
# the hatch style, and a pattern hatch in a turned, scaled block.
import math

out = []
def g(code, value):
    out.append(str(code)); out.append(str(value))

def hatch(name, loops, lines=None, angle=0.0, scale=1.0, style=0, layer='0', solid=0):
    g(0, 'HATCH'); g(8, layer); g(10, 0); g(20, 0); g(30, 0)
    g(210, 0); g(220, 0); g(230, 1)
    g(2, name); g(70, solid); g(71, 0)
    g(91, len(loops))
    for l in loops:
        x1, y1, x2, y2 = l
        g(92, 3); g(72, 0); g(73, 1); g(93, 4)
        for x, y in ((x1, y1), (x2, y1), (x2, y2), (x1, y2)):
            g(10, x); g(20, y)
        g(97, 0)
    g(75, style); g(76, 1)
    if not solid:
        g(52, angle); g(41, scale); g(77, 0)
        lines = lines or []
        g(78, len(lines))
        for (a, bx, by, ox, oy, dashes) in lines:
            g(53, a); g(43, bx); g(44, by); g(45, ox); g(46, oy); g(79, len(dashes))
            for d in dashes:
                g(49, d)
    g(98, 0)

def rot(a, x, y):
    r = math.radians(a)
    return x * math.cos(r) - y * math.sin(r), x * math.sin(r) + y * math.cos(r)

def pat_line(a, ox, oy, dx, dy, dashes, hatch_angle, s):
    bx, by = rot(hatch_angle, ox * s, oy * s)
    offx, offy = rot(a + hatch_angle, dx * s, dy * s)
    return (a + hatch_angle, bx, by, offx, offy, [d * s for d in dashes])

g(0, 'SECTION'); g(2, 'HEADER'); g(9, '$INSUNITS'); g(70, 4); g(0, 'ENDSEC')
g(0, 'SECTION'); g(2, 'BLOCKS')
g(0, 'BLOCK'); g(8, '0'); g(2, 'HATCHED'); g(70, 0); g(10, 0); g(20, 0)
hatch('LINES10', [(0, 0, 40, 20)], [pat_line(0, 0, 0, 0, 5, [], 0, 1)])
g(0, 'ENDBLK')
g(0, 'ENDSEC')
g(0, 'SECTION'); g(2, 'ENTITIES')
# Cross-hatch at scale 4 from its lines.
hatch('ANSI37', [(-90, 10, -10, 90)],
      [pat_line(45, 0, 0, 0, 3.175, [], 0, 4), pat_line(135, 0, 0, 0, 3.175, [], 0, 4)], 0, 4)
# Named pattern, no lines: its standard definition, turned by 30 degrees.
hatch('ANSI33', [(10, 10, 90, 90)], None, 30, 2)
# Dashed lines with an origin, at 15 degrees.
hatch('DASHES', [(-90, -90, -10, -10)],
      [pat_line(0, 2, 1, 4, 10, [10, -5, 0, -5], 15, 1)], 15, 1)
# Islands: three nested squares, outermost style.
hatch('ANSI31', [(10, -90, 90, -10), (30, -70, 70, -30), (40, -60, 60, -40)],
      [pat_line(45, 0, 0, 0, 3.175, [], 0, 1)], 0, 1, style=1)
g(0, 'INSERT'); g(8, '0'); g(2, 'HATCHED'); g(10, 120); g(20, 10); g(41, 2); g(42, 2); g(50, 90)
g(0, 'ENDSEC'); g(0, 'EOF')
print('\n'.join(out))
