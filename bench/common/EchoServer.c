/* The anchor of the server benchmarks: a plain C server on a loopback port that sends every
   framed message it receives ("#!TH", eight hexadecimal digits giving the whole length,
   then the payload) straight back, a thread for each connection, until it is killed.
   Usage: OvnBenchEchoServer <port> */
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

enum { kHeader = 12, kMaxMessage = 1 << 16 };

struct Connection {
  int fd;
  size_t held;
  char data[kMaxMessage];
};


static int SendAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
    if (w <= 0) return 0;
    p += w;
    n -= (size_t)w;
  }
  return 1;
}

/* The declared length of the message at p, 0 when the header is not one. */
static size_t Length(const char* p) {
  size_t n = 0;
  if (memcmp(p, "#!TH", 4) != 0) return 0;
  for (int i = 4; i < kHeader; ++i) {
    char c = p[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return 0;
    n = n * 16 + (size_t)d;
  }
  return n >= kHeader && n <= kMaxMessage ? n : 0;
}

/* Reads what arrived and answers every whole message; 0 when the connection is to end. */
static int Serve(struct Connection* c) {
  ssize_t r = recv(c->fd, c->data + c->held, sizeof c->data - c->held, 0);
  if (r <= 0) return 0;
  c->held += (size_t)r;
  size_t at = 0;
  while (c->held - at >= kHeader) {
    size_t n = Length(c->data + at);
    if (!n) return 0;
    if (c->held - at < n) break;
    if (!SendAll(c->fd, c->data + at, n)) return 0;
    at += n;
  }
  memmove(c->data, c->data + at, c->held - at);
  c->held -= at;
  return 1;
}

static void* Run(void* arg) {
  struct Connection* c = arg;
  while (Serve(c)) {
  }
  close(c->fd);
  free(c);
  return NULL;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons((unsigned short)atoi(argv[1]));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, (struct sockaddr*)&a, sizeof a) != 0 || listen(listener, SOMAXCONN) != 0) return 1;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  for (;;) {
    int fd = accept(listener, NULL, NULL);
    if (fd < 0) continue;
    struct Connection* c = malloc(sizeof *c);
    if (!c) {
      close(fd);
      continue;
    }
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    c->fd = fd;
    c->held = 0;
    pthread_t thread;
    if (pthread_create(&thread, &attr, Run, c) != 0) {
      close(fd);
      free(c);
    }
  }
}
