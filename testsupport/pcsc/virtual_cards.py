"""Contactless cards behind PC/SC readers of pcsc-lite's virtual reader driver (vpcd), for
tests of the card encoder: Mifare Classic 1K/4K with keys and access bits enforced as the
card datasheets give them, Ultralight page memories and ISO 15693 tags, reached through the
storage-card commands of the PC/SC specification part 3 (GET DATA FF CA, LOAD KEYS FF 82,
GENERAL AUTHENTICATE FF 86, READ BINARY FF B0, UPDATE BINARY FF D6).
"""
import sys
import threading

sys.path.append('/usr/lib/python3/site-packages/virtualsmartcard')  # where Debian puts the package
try:  # the package's crypto helpers ask for the name pycryptodome has outside Debian
    import Crypto  # noqa: F401
except ImportError:
    import Cryptodome
    sys.modules['Crypto'] = Cryptodome
from virtualsmartcard.VirtualSmartcard import SmartcardOS, VirtualICC  # noqa: E402

OK = b'\x90\x00'
FAILED = b'\x63\x00'
NOT_SUPPORTED = b'\x6a\x81'
WRONG_LENGTH = b'\x67\x00'
SECURITY_NOT_SATISFIED = b'\x69\x82'


def part3_atr(standard, name):
    """The ATR a PC/SC part 3 reader gives a storage card: RID A000000306, standard, card name."""
    body = bytes([0x8F, 0x80, 0x01, 0x80, 0x4F, 0x0C, 0xA0, 0x00, 0x00, 0x03, 0x06, standard,
                  name >> 8, name & 0xFF, 0, 0, 0, 0])
    tck = 0
    for b in body:
        tck ^= b
    return bytes([0x3B]) + body + bytes([tck])


class StorageCard(SmartcardOS):
    def __init__(self, uid, atr):
        self.uid = uid
        self.atr = atr
        self.commands = []  # every command's first four bytes, in order
        self.keys = {}
        self.lock = threading.Lock()

    def getATR(self):
        return self.atr

    def powerUp(self):
        pass

    def powerDown(self):
        pass

    def reset(self):
        pass

    def execute(self, msg):
        with self.lock:
            self.commands.append(msg[:4].hex())
            if len(msg) < 5 or msg[0] != 0xFF:
                return NOT_SUPPORTED
            ins, p1, p2, lc = msg[1], msg[2], msg[3], msg[4]
            data = msg[5:]
            if ins == 0xCA and p1 == 0:
                return self.uid + OK
            if ins == 0x00:  # a reader's own set-up command: nothing for the card to do
                return OK
            if ins == 0x82:
                if lc != 6 or len(data) != 6:
                    return WRONG_LENGTH
                self.keys[p2] = bytes(data)
                return OK
            if ins == 0x86:
                if lc != 5 or len(data) != 5 or data[0] != 1:
                    return WRONG_LENGTH
                return self.authenticate(data[2], data[3], data[4])
            if ins == 0xB0:
                return self.read(p2, lc if lc else 256)
            if ins == 0xD6:
                if len(data) != lc:
                    return WRONG_LENGTH
                return self.write(p2, bytes(data))
            if ins in (0xF3, 0xF4):
                return self.vendor_access(ins, p2, msg)
            return NOT_SUPPORTED

    def vendor_access(self, ins, block, msg):
        return NOT_SUPPORTED

    def authenticate(self, block, key_type, key_number):
        return NOT_SUPPORTED


class MifareClassic(StorageCard):
    """Sectors 0-31 of 4 blocks, 32-39 of 16; each sector trailer holds key A, the access
    bits (C1 C2 C3 for three block groups and the trailer) and key B."""

    def __init__(self, uid, atr, large):
        super().__init__(uid, atr)
        self.sectors = 40 if large else 16
        self.memory = bytearray(16 * self.first_block(self.sectors))
        for s in range(self.sectors):
            self.set_block(self.trailer(s), bytes.fromhex('FFFFFFFFFFFFFF078069FFFFFFFFFFFF'))
        self.set_block(0, (uid + bytes(16))[:4] + bytes([uid[0] ^ uid[1] ^ uid[2] ^ uid[3] if len(uid) >= 4 else 0])
                       + bytes.fromhex('0804006263646566676869'))
        self.auth = None  # (sector, key type 0x60 or 0x61)

    @staticmethod
    def first_block(sector):
        return sector * 4 if sector < 32 else 128 + 16 * (sector - 32)

    def sector_of(self, block):
        return block // 4 if block < 128 else 32 + (block - 128) // 16

    def trailer(self, sector):
        return self.first_block(sector) + (3 if sector < 32 else 15)

    def block(self, n):
        return bytes(self.memory[16 * n:16 * n + 16])

    def set_block(self, n, data):
        self.memory[16 * n:16 * n + 16] = data

    def access_bits(self, sector, group):
        t = self.block(self.trailer(sector))
        c1 = (t[7] >> (4 + group)) & 1
        c2 = (t[8] >> group) & 1
        c3 = (t[8] >> (4 + group)) & 1
        return c1 << 2 | c2 << 1 | c3

    def authenticate(self, block, key_type, key_number):
        self.auth = None
        if block >= 16 * 0 + len(self.memory) // 16 or key_type not in (0x60, 0x61):
            return FAILED
        sector = self.sector_of(block)
        t = self.block(self.trailer(sector))
        stored = t[0:6] if key_type == 0x60 else t[10:16]
        if self.keys.get(key_number) != stored:
            return FAILED
        self.auth = (sector, key_type)
        return OK

    def allowed(self, block, write):
        if self.auth is None or self.auth[0] != self.sector_of(block):
            return False
        sector, key_type = self.auth
        key_a = key_type == 0x60
        trailer_bits = self.access_bits(sector, 3)
        if not key_a and trailer_bits in (0, 1, 2):  # key B readable: it grants nothing
            return False
        if block == self.trailer(sector):
            if not write:
                return True
            return (trailer_bits == 1 and key_a) or (trailer_bits in (3, 5) and not key_a)
        offset = block - self.first_block(sector)
        group = offset if sector < 32 else offset // 5
        bits = self.access_bits(sector, group)
        if bits == 0:
            return True
        if bits in (1, 2):
            return not write
        if bits in (4, 6):
            return not write or not key_a
        if bits == 3:
            return not key_a
        if bits == 5:
            return not write and not key_a
        return False

    # The vendor instructions of SpringCard's readers (MIFARE CLASSIC READ FF F3, MIFARE
    # CLASSIC WRITE FF F4), as their public APDU reference gives them: with a key in the
    # command the reader authenticates with it itself (reads try it as key A, then B; writes
    # as key B, then A); without one it tries the keys it knows (those loaded, then the
    # transport key) unless the sector is authenticated already.
    def try_keys(self, block, keys, types, write):
        sector = self.sector_of(block)
        if self.auth is not None and self.auth[0] == sector and not keys and self.allowed(block, write):
            return True
        trailer = self.block(self.trailer(sector))
        for key in keys or list(self.keys.values()) + [b'\xff' * 6]:
            for key_type in types:
                if (trailer[0:6] if key_type == 0x60 else trailer[10:16]) != key:
                    continue
                self.auth = (sector, key_type)
                if self.allowed(block, write):
                    return True
        self.auth = None
        return False

    def vendor_access(self, ins, block, msg):
        if block >= len(self.memory) // 16:
            return FAILED
        if ins == 0xF3:
            key = [bytes(msg[5:11])] if len(msg) == 12 and msg[4] == 6 else []
            if msg[-1] != 0x10 or not self.try_keys(block, key, (0x60, 0x61), False):
                return SECURITY_NOT_SATISFIED
            return self.read(block, 16)
        lc = msg[4]
        if lc not in (0x10, 0x16) or len(msg) < 5 + lc:
            return WRONG_LENGTH
        data = bytes(msg[5:21])
        key = [bytes(msg[21:27])] if lc == 0x16 else []
        if not self.try_keys(block, key, (0x61, 0x60), True):
            return SECURITY_NOT_SATISFIED
        return self.write(block, data)

    def read(self, block, length):
        if length != 16 or block >= len(self.memory) // 16 or not self.allowed(block, False):
            return FAILED
        data = self.block(block)
        if block == self.trailer(self.sector_of(block)):
            data = bytes(6) + data[6:10] + bytes(6)  # keys never read back
        return data + OK

    def write(self, block, data):
        if len(data) != 16 or block >= len(self.memory) // 16 or block == 0 or not self.allowed(block, True):
            return FAILED
        self.set_block(block, data)
        return OK

    def image(self):
        return self.memory.hex().upper()


class PageMemory(StorageCard):
    """Ultralight pages (0-1 UID, 2 lock bytes, 3 one-time bits: read-only here) or an
    ISO 15693 tag's blocks of 4 bytes, all writable."""

    def __init__(self, uid, atr, pages, protect_first):
        super().__init__(uid, atr)
        self.memory = bytearray(4 * pages)
        self.protect_first = protect_first

    def read(self, page, length):
        if length not in (4, 16) or 4 * page + length > len(self.memory):
            return FAILED
        return bytes(self.memory[4 * page:4 * page + length]) + OK

    def write(self, page, data):
        if len(data) != 4 or 4 * page + 4 > len(self.memory) or page < self.protect_first:
            return FAILED
        self.memory[4 * page:4 * page + 4] = data
        return OK

    def image(self):
        return self.memory.hex().upper()


def make_card(kind, uid):
    if kind == 'mifare1k':
        return MifareClassic(uid, part3_atr(3, 0x0001), False)
    if kind == 'mifare4k':
        return MifareClassic(uid, part3_atr(3, 0x0002), True)
    if kind == 'plus4k':
        return MifareClassic(uid, part3_atr(3, 0x0037), True)
    if kind == 'ultralight':
        return PageMemory(uid, part3_atr(3, 0x0003), 16, 4)
    if kind == 'ultralightc':
        return PageMemory(uid, part3_atr(3, 0x003A), 48, 4)
    if kind == 'skidata':
        # a card name outside the reader's table: the tag is told by its UID
        return PageMemory(uid, part3_atr(0x0B, 0x0000), 200, 0)
    raise ValueError('unknown card kind ' + kind)


class CardLink(VirtualICC):
    """One card in one reader slot: a connection to vpcd's port, served by the package's
    message loop with our card as its operating system."""

    def __init__(self, card, port, attempts=400):
        import socket
        import time
        self.os = card
        self.host = '127.0.0.1'
        self.port = port
        self.type = 'storage'
        self.server_sock = None
        for _ in range(attempts):
            try:
                self.sock = self.connectToPort(self.host, port)
                break
            except OSError:
                time.sleep(0.05)
        else:
            raise OSError('vpcd does not listen on port %d' % port)
        self.sock.settimeout(None)

    def serve(self):
        try:
            self.run()
        except (OSError, SystemExit, UnboundLocalError):
            pass  # the card was taken out (the package's loop trips over its closed socket), or the reader went
        except Exception:
            import traceback
            traceback.print_exc()
            sys.stderr.flush()
