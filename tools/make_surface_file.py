#!/usr/bin/env python3
# Writes the control-surface file data/QREditor/TERLA-RACK/TERLA-RACK.tpr (CR LF):
#   python3 tools/make_surface_file.py > data/QREditor/TERLA-RACK/TERLA-RACK.tpr
import sys
out = []
def sec(name, *lines):
    out.append('[%s]' % name)
    out.extend(lines)
def lst(name, items, extra=()):
    sec(name, *extra, 'Size=%d' % len(items), *['%d=%s' % (i, t) for i, t in enumerate(items)])

out.append('; TERLA-RACK control surface: K4V keys, faders, encoders, display and windows')
lst('Support', ['K4V'])
lst('KeyIDList', ['%02X' % i for i in range(61)])
lst('FaderIDList', ['%X' % i for i in range(9)])
lst('EncoderIDList', ['%X' % i for i in range(8)])
sec('BankGroup', 'Size=2')
lst('LcdAddrStruct', ['%02X,%02X' % (7 * i, 0x38 + 7 * i) for i in range(8)])
lst('WindowFormat', ['0', '1'])
lst('KnobCombination', ['%d,%d' % (18 + i, i) for i in range(8)])
lst('FaderValueDisplay', ['3700%X D,3708%XD'.replace(' ', '') % (i, i) if False else '370%XD,370%XD'.replace('370%XD', '37%02X0D') % (i, 8 + i) for i in range(8)], ['MidiFormat=0'])
lst('FaderMasterValueDisplay', ['000000'], ['MidiFormat=0'])
sec('DisplayTime', 'Time=1500')
lst('InvalidChar', ['0,-'])
sec('InitItem', 'Standalone=InitMsg')
lst('InitMsg', ['7,F07D102C0E00F7'])
sec('KeyOnJump', 'Size=0')
lst('BitMaskPattern', ['1,%02X' % (1 << i) for i in range(7)])
lst('DispStyleList', ['Sw'])
lst('Sw', ['0,off', '1,ON'], ['ParamSize=1'])
lst('InitDispWindowTree', ['0-0-0'])

def line(k, addr, kind='0', mask=-1, style=-1, text=None, toggle=0):
    s = '%d,%d,%d,1,%s,%s,%d,%d,%d' % (k, toggle, k, addr, kind, mask, style, 1 if text else 0)
    return s + (',' + text if text else '')

windows = []   # (form, name, section lines)
def medit(name, title, fields):
    assert len(fields) <= 8
    body = ['MidiFormat=0', 'SendMsg1Size=0', 'SendMsg2Size=0', 'ConstantStr=0,' + title,
            'ParamSize=%d' % len(fields)]
    body += ['%d=%s' % (k, line(k, *f[:1], **f[1])) for k, f in enumerate(fields)]
    windows.append((1, name, body))

def plain(*addrs):
    return [(a, {}) for a in addrs]

RCV_BITS = [(0x00, 'Note'), (0x01, 'Arp'), (0x02, 'Ctrl'), (0x03, 'Bank'), (0x04, 'PrgChg'), (0x05, 'AftTch'),
            (0x06, 'PB'), (0x08, 'VolExp'), (0x09, 'Pan'), (0x0B, 'Sustn'), (0x0D, 'Mod'), (0x10, 'FC2'),
            (0x11, 'FS'), (0x12, 'FC1'), (0x13, 'BC'), (0x14, 'AS1'), (0x15, 'AS2')]
trees = []     # (display, name, form, key26, strip, bank, [children])
nodes = []     # (name, [children])
for p in range(16):
    P = 'P%02d' % (p + 1)
    a = lambda ll: '37%02X%02X' % (p, ll)
    medit(P + '_GEN', 'Part%d General' % (p + 1),
          [(a(0), dict(kind='220000', text='Bank')), (a(0), dict(kind='210000', text='Voice'))] +
          plain(a(3), a(4), a(0x0D), a(0x0E), a(0x16), a(0x1E)))
    medit(P + '_NOTE', 'Part%d Note' % (p + 1),
          plain(a(5), a(6), a(7), a(8), a(0x0B), a(0x0C)) + [(a(0x1A), dict(toggle=1))] + plain(a(0x1B)))
    medit(P + '_PITCH', 'Part%d Pitch' % (p + 1),
          plain(a(9), a(0x0A), a(0x10), a(0x1C)) + [(a(0x24), dict(toggle=1))])
    medit(P + '_AEG', 'Part%d Amp EG' % (p + 1), plain(a(0x22), a(0x23), a(0x25), a(0x26)))
    medit(P + '_FEG', 'Part%d Filter' % (p + 1), plain(a(0x17), a(0x18), a(0x27), a(0x28), a(0x2A), a(0x2B), a(0x2C)))
    medit(P + '_EQ', 'Part%d EQ' % (p + 1), plain(a(0x2E), a(0x30), a(0x32), a(0x34), a(0x35), a(0x36), a(0x38)))
    rcv = []
    for i in range(0, len(RCV_BITS), 8):
        fields = []
        for b, label in RCV_BITS[i:i + 8]:
            f = dict(toggle=1, mask=b % 8, style=0, text=label)
            if b == 0x0B:
                f['kind'] = '230000'
            fields.append((a(0x1F + b // 8), f))
        name = '%s_RCV%d' % (P, i // 8 + 1)
        medit(name, 'Part%d Receive' % (p + 1), fields)
        rcv.append(name)
    tabs = []
    for tab in ('_GEN', '_NOTE', '_PITCH', '_AEG', '_FEG', '_EQ'):
        nodes.append(('N_' + P + tab, [P + tab]))
        tabs.append('N_' + P + tab)
    nodes.append(('N_' + P + '_RCV', rcv))
    tabs.append('N_' + P + '_RCV')
    trees.append((p + 1, 'T_' + P, 1, 0, p % 8, p // 8, tabs))

c = lambda ll, el=0: '36%02X%02X' % (el, ll)
medit('ARP', 'Arpeggio', [(c(0x11), dict(toggle=1))] + plain(c(0x12), c(0x13)) +
      [(c(0x14), dict(kind='110000')), (c(0x15), dict(toggle=1))] + plain(c(0x16), c(0x17), c(0x22)))
medit('REV', 'Reverb', plain(c(0, 1), c(0x22, 1), c(0x23, 1), c(2, 1), c(4, 1), c(6, 1), c(8, 1), c(0x0A, 1)))
medit('CHO', 'Chorus', plain(c(0, 2), c(0x22, 2), c(0x23, 2), c(0x24, 2), c(2, 2), c(4, 2), c(6, 2), c(8, 2)))
medit('MEQ', 'Master EQ', plain(*[c(ll, 0x10) for ll in (0, 1, 2, 4, 5, 6, 0x10, 0x11)]))
ins_targets = [(n, 'Part%d' % (n + 1)) for n in range(16)] + [(0x60, 'EXB1'), (0x61, 'EXB2')]
ins = []
for i in range(0, len(ins_targets), 8):
    name = 'INS%d' % (i // 8 + 1)
    medit(name, 'Insertion', [(c(0x4D), dict(kind='2500%02X' % n, toggle=1, text=label))
                              for n, label in ins_targets[i:i + 8]])
    ins.append(name)
nodes.append(('N_INS', ins))
medit('CTRL', 'Controllers', plain(*[c(ll) for ll in (0x2E, 0x2F, 0x35, 0x36, 0x48, 0x49, 0x4A, 0x4B)]))
medit('NAME1', 'Multi Name', plain(*[c(ll) for ll in range(8)]))
medit('NAME2', 'Multi Name', plain(c(8), c(9), c(0x0C)))
nodes.append(('N_NAME', ['NAME1', 'NAME2']))
for single in ('ARP', 'REV', 'CHO', 'MEQ', 'CTRL'):
    nodes.append(('N_' + single, [single]))
trees.append((17, 'T_COM', 1, 0, 8, -1, ['N_' + t for t in ('ARP', 'REV', 'CHO', 'MEQ', 'INS', 'CTRL', 'NAME')]))

mix = []
for name, ll, kind in (('MIX_LEVEL', 0x0D, '0'), ('MIX_PAN', 0x0E, '0'), ('MIX_REV', 0x12, '0'), ('MIX_CHO', 0x13, '0')):
    def mode(kind_, ll_):
        consts = ['%d,%d,Part%d' % (p // 8, p % 8, p + 1) for p in range(16)]
        varia = ['%d,%d,0,%d,1,37%02X%02X,%s,-1,-1,0' % (p // 8, p % 8, p % 8, p, ll_, kind_) for p in range(16)]
        return (['ConstantSize=16'] + ['%d=%s' % (i, t) for i, t in enumerate(consts)] +
                ['VariableSize=16'] + ['%d=%s' % (i, t) for i, t in enumerate(varia)])
    body = ['MidiFormat=0', 'SendMsg1Size=0', 'SendMsg2Size=0']
    windows.append((0, name, body, mode(kind, ll), mode('210000', 0)))
    mix.append(name)
trees.append((0, 'T_MIX', 0, 1, -1, -1, mix))

lst('WindowList', ['%d,%s' % (w[0], w[1]) for w in windows])
lst('WindowTreeList', ['%d,%s,%d,%d,%d,%d' % t[:6] for t in trees])
for t in trees:
    lst(t[1], t[6])
for n, children in nodes:
    lst(n, children)
for w in windows:
    sec(w[1], *w[2])
    if w[0] == 0:
        sec('DispModeValue', *w[3])
        sec('DispModeName', *w[4])
sys.stdout.buffer.write(('\r\n'.join(out) + '\r\n').encode('latin-1'))
