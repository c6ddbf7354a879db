# Writes small DXF files of dimensions and texts:
#   dimension_arrow_blocks.dxf  styles naming their arrow blocks by the
#       handle of a block record (and one, of an older file, by name), and a
#       dimension of each style with no stored drawing;
#   dimension_block_base.dxf    stored dimension drawings whose blocks have
#       their base point away from the origin;
#   mtext_vertical.dxf          a multi-line text written top to bottom
#       beside one written across, and one of a style written top to bottom.
import os

here = os.path.dirname(os.path.abspath(__file__))


class Dxf:
    def __init__(self):
        self.out = []

    def g(self, code, value):
        self.out.append('%3d' % code)
        self.out.append(str(value))

    def write(self, name):
        with open(os.path.join(here, name), 'w', newline='\n') as f:
            f.write('\n'.join(self.out) + '\n')


def header(d, extra=()):
    d.g(0, 'SECTION'); d.g(2, 'HEADER')
    d.g(9, '$ACADVER'); d.g(1, 'AC1015')
    d.g(9, '$DIMTXT'); d.g(40, 2.5)
    d.g(9, '$DIMASZ'); d.g(40, 2.5)
    for name, code, value in extra:
        d.g(9, name); d.g(code, value)
    d.g(0, 'ENDSEC')


def linear(d, style, y, block=None, at=None):
    """A horizontal dimension from (0, y) to (40, y), its line 10 above."""
    d.g(0, 'DIMENSION'); d.g(5, 'A%d' % (y + 100)); d.g(8, '0')
    if block:
        d.g(2, block)
    d.g(10, 40); d.g(20, y + 10); d.g(30, 0)
    d.g(11, 20); d.g(21, y + 11.25); d.g(31, 0)
    if at:
        d.g(12, at[0]); d.g(22, at[1]); d.g(32, 0)
    d.g(70, 32); d.g(3, style)
    d.g(13, 0); d.g(23, y); d.g(33, 0)
    d.g(14, 40); d.g(24, y); d.g(34, 0)
    d.g(50, 0)


def arrow_blocks():
    d = Dxf()
    # The header's current arrow is a tick: a style naming no block still
    # draws the usual arrow.
    header(d, [('$DIMBLK', 1, '_ARCHTICK')])
    d.g(0, 'SECTION'); d.g(2, 'TABLES')
    # Styles come before the block records they point at, as writers put them.
    styles = [
        # name, groups
        ('TICKS', [(342, '1F')]),
        ('OPENS', [(342, '20')]),
        ('DOTS', [(342, '21')]),
        ('BARE', [(342, '22')]),
        ('APART', [(173, 1), (342, '20'), (343, '21'), (344, '1F')]),
        ('LOST', [(342, 'FF')]),
        ('PLAIN', []),
        ('OLDNAME', [(5, '_OBLIQUE')]),
        ('ORIGINS', [(342, '23')]),
    ]
    d.g(0, 'TABLE'); d.g(2, 'DIMSTYLE'); d.g(5, 'A'); d.g(70, len(styles))
    for i, (name, groups) in enumerate(styles):
        d.g(0, 'DIMSTYLE'); d.g(105, '%X' % (0x40 + i)); d.g(100, 'AcDbSymbolTableRecord')
        d.g(100, 'AcDbDimStyleTableRecord'); d.g(2, name); d.g(70, 0)
        d.g(40, 1); d.g(41, 2.5); d.g(140, 2.5)
        for code, value in groups:
            d.g(code, value)
    d.g(0, 'ENDTAB')
    records = [('1F', '_ArchTick'), ('20', '_OPEN30'), ('21', '_DotSmall'), ('22', '_NONE'), ('23', '_ORIGIN'),
               ('1E', '*Model_Space')]
    d.g(0, 'TABLE'); d.g(2, 'BLOCK_RECORD'); d.g(5, '1'); d.g(70, len(records))
    for handle, name in records:
        d.g(0, 'BLOCK_RECORD'); d.g(5, handle); d.g(100, 'AcDbSymbolTableRecord')
        d.g(100, 'AcDbBlockTableRecord'); d.g(2, name)
    d.g(0, 'ENDTAB')
    d.g(0, 'ENDSEC')
    d.g(0, 'SECTION'); d.g(2, 'ENTITIES')
    for i, (name, _) in enumerate(styles):
        linear(d, name, i * 30)
    d.g(0, 'ENDSEC')
    d.g(0, 'EOF')
    d.write('dimension_arrow_blocks.dxf')


def block_base():
    d = Dxf()
    header(d)
    d.g(0, 'SECTION'); d.g(2, 'BLOCKS')
    # Both drawings are of a dimension from (0, 0) to (40, 0), its line at
    # y = 10, written where it stands; the blocks' base point is (40, 10).
    for name in ('*D1', '*D2'):
        d.g(0, 'BLOCK'); d.g(8, '0'); d.g(2, name); d.g(70, 1)
        d.g(10, 40); d.g(20, 10); d.g(30, 0); d.g(3, name)
        for (x1, y1, x2, y2) in ((0, 1.25, 0, 11.25), (40, 1.25, 40, 11.25), (0, 10, 40, 10)):
            d.g(0, 'LINE'); d.g(8, '0')
            d.g(10, x1); d.g(20, y1); d.g(30, 0); d.g(11, x2); d.g(21, y2); d.g(31, 0)
        d.g(0, 'SOLID'); d.g(8, '0')
        for code, (x, y) in ((10, (0, 10)), (11, (2.5, 10.4)), (12, (2.5, 9.6)), (13, (2.5, 9.6))):
            d.g(code, x); d.g(code + 10, y); d.g(code + 20, 0)
        d.g(0, 'MTEXT'); d.g(8, '0'); d.g(10, 20); d.g(20, 11.875); d.g(30, 0); d.g(40, 2.5); d.g(71, 8)
        d.g(1, '40')
        d.g(0, 'ENDBLK'); d.g(8, '0')
    d.g(0, 'ENDSEC')
    d.g(0, 'SECTION'); d.g(2, 'ENTITIES')
    # The first is placed by its block's position, the base point: drawn
    # where it was written. The second gives no position: its base point
    # goes to the origin.
    linear(d, 'Standard', 0, '*D1', (40, 10))
    linear(d, 'Standard', 0, '*D2')
    d.g(0, 'ENDSEC')
    d.g(0, 'EOF')
    d.write('dimension_block_base.dxf')


def mtext_vertical():
    d = Dxf()
    header(d)
    # A text style that writes top to bottom (flag 4).
    d.g(0, 'SECTION'); d.g(2, 'TABLES')
    d.g(0, 'TABLE'); d.g(2, 'STYLE'); d.g(5, '3'); d.g(70, 1)
    d.g(0, 'STYLE'); d.g(5, '11'); d.g(2, 'Upright'); d.g(70, 4); d.g(40, 0); d.g(41, 1); d.g(50, 0)
    d.g(71, 0); d.g(42, 2.5); d.g(3, 'txt'); d.g(4, '')
    d.g(0, 'ENDTAB')
    d.g(0, 'ENDSEC')
    d.g(0, 'SECTION'); d.g(2, 'ENTITIES')
    for direction, x, text, style in ((3, 0, 'AB\\PCDE', 'Standard'), (1, 30, 'AB\\PCDE', 'Standard'),
                                      (1, 60, 'XY', 'Upright')):
        d.g(0, 'MTEXT'); d.g(8, '0')
        d.g(10, x); d.g(20, 50); d.g(30, 0)
        d.g(40, 6); d.g(41, 0); d.g(71, 1); d.g(72, direction); d.g(7, style)
        d.g(1, text)
    d.g(0, 'ENDSEC')
    d.g(0, 'EOF')
    d.write('mtext_vertical.dxf')


arrow_blocks()
block_base()
mtext_vertical()
