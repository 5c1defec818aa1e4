"""A pcscd of its own for a test, with virtual readers (vpcd) named as the test asks and
cards put in and taken out by commands on standard input.

    pcsc_bench.py SOCKET WORKDIR READER_NAME...

pcscd runs in private mount and network namespaces: it takes its socket from us (systemd's
socket activation), its pid and socket files go to a /run of its own, and vpcd's ports exist
only on that namespace's loopback; a pcscd of the system is never touched. Reader i has two
slots, ports 35000 + 10 i and the next. Each command answers one line:

    insert READER SLOT KIND UID      mifare1k, mifare4k, plus4k, ultralight, ultralightc, skidata
    remove READER SLOT
    image READER SLOT                the card's memory as hexadecimal text
    setimage READER SLOT HEX
    commands READER SLOT             the first four bytes of every command since the last asking
"""
import os
import socket
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
VPCD = '/usr/lib/pcsc/drivers/serial/libifdvpcd.so'


def port_of(reader, slot):
    return 35000 + 10 * reader + slot


def outside(sock_path, workdir, names):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(sock_path)
    os.chmod(sock_path, 0o600)
    server.listen(16)
    os.dup2(server.fileno(), 3)
    os.set_inheritable(3, True)
    os.execvp('unshare', ['unshare', '--mount', '--net', '--propagation', 'private', sys.executable,
                          os.path.abspath(__file__), '--inside', sock_path, workdir] + names)


def inside(workdir, names):
    subprocess.run(['ip', 'link', 'set', 'lo', 'up'], check=True)
    subprocess.run(['mount', '-t', 'tmpfs', 'tmpfs', '/run'], check=True)
    os.makedirs('/run/pcscd', exist_ok=True)
    conf = os.path.join(workdir, 'reader.conf')
    with open(conf, 'w') as f:
        for i, name in enumerate(names):
            f.write('FRIENDLYNAME "%s"\nDEVICENAME /dev/null:%d\nLIBPATH %s\nCHANNELID %d\n\n'
                    % (name, port_of(i, 0), VPCD, port_of(i, 0)))
    log = open(os.path.join(workdir, 'pcscd.log'), 'w')
    pid = os.fork()
    if pid == 0:
        import ctypes
        ctypes.CDLL(None).prctl(1, 15)  # PR_SET_PDEATHSIG: pcscd ends with the bench, however it ends
        os.environ['LISTEN_FDS'] = '1'
        os.environ['LISTEN_PID'] = str(os.getpid())
        os.dup2(log.fileno(), 1)
        os.dup2(log.fileno(), 2)
        debug = ['--debug'] if os.environ.get('PCSC_BENCH_DEBUG') else []
        os.execvp('pcscd', ['pcscd', '--foreground', '--config', conf] + debug)
    os.close(3)
    try:
        serve_commands()
    finally:
        os.kill(pid, 15)
        os.waitpid(pid, 0)


def serve_commands():
    sys.path.insert(0, HERE)
    import virtual_cards
    slots = {}
    print('ready', flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            verb, key = words[0], (int(words[1]), int(words[2])) if len(words) > 2 else None
            if verb == 'quit':
                break
            if verb == 'insert':
                if key in slots:
                    slots.pop(key)[1].sock.close()
                card = virtual_cards.make_card(words[3], bytes.fromhex(words[4]))
                link = virtual_cards.CardLink(card, port_of(*key))
                threading.Thread(target=link.serve, daemon=True).start()
                slots[key] = (card, link)
                print('ok', flush=True)
            elif verb == 'remove':
                card, link = slots.pop(key)
                link.sock.close()
                print('ok', flush=True)
            elif verb == 'image':
                with slots[key][0].lock:
                    print('image ' + slots[key][0].image(), flush=True)
            elif verb == 'setimage':
                card = slots[key][0]
                with card.lock:
                    card.memory[:] = bytes.fromhex(words[3])
                print('ok', flush=True)
            elif verb == 'commands':
                card = slots[key][0]
                with card.lock:
                    seen, card.commands = card.commands, []
                print('commands ' + ' '.join(seen), flush=True)
            else:
                print('error unknown command', flush=True)
        except Exception as e:  # one bad command must not end the bench
            print('error %s' % e, flush=True)


if __name__ == '__main__':
    if len(sys.argv) > 1 and sys.argv[1] == '--inside':
        inside(sys.argv[3], sys.argv[4:])
    else:
        outside(sys.argv[1], sys.argv[2], sys.argv[3:])
