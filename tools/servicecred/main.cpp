// Sets the service credential: read from standard input, never from the command line
// (which other users can see); on a terminal it is asked twice without echo.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/secret/Credential.h"

namespace {

bool ReadLine(std::string* out) {
  if (!std::getline(std::cin, *out)) return false;
  if (!out->empty() && out->back() == '\r') out->pop_back();
  return true;
}

// A line typed without echo; the terminal is given back as it was.
bool AskHidden(const char* prompt, std::string* out) {
  std::fprintf(stderr, "%s", prompt);
  termios kept{};
  const bool terminal = ::tcgetattr(STDIN_FILENO, &kept) == 0;
  if (terminal) {
    termios quiet = kept;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const bool ok = ReadLine(out);
  if (terminal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &kept);
  std::fprintf(stderr, "\n");
  return ok;
}

int Usage() {
  std::fprintf(stderr, "usage: OvnServiceCredential [--file <credential file>] < credential\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path file;
  if (argc == 3 && std::strcmp(argv[1], "--file") == 0)
    file = argv[2];
  else if (argc != 1)
    return Usage();
  if (file.empty()) {
    auto standard = plat::ServiceGate::DefaultFile();
    if (!standard) {
      std::fprintf(stderr, "OvnServiceCredential: the private secret folder cannot be had\n");
      return 1;
    }
    file = *standard;
  }
  std::string credential, again;
  if (::isatty(STDIN_FILENO)) {
    if (!AskHidden("Service credential: ", &credential) || !AskHidden("Again: ", &again)) return 1;
    if (credential != again) {
      std::fprintf(stderr, "OvnServiceCredential: the two entries differ; nothing was changed\n");
      return 1;
    }
  } else if (!ReadLine(&credential)) {
    return Usage();
  }
  if (plat::ServiceGate::Normalised(credential).empty()) {
    std::fprintf(stderr, "OvnServiceCredential: an empty credential is not set\n");
    return 1;
  }
  if (!plat::ServiceGate(file).Set(credential)) {
    std::fprintf(stderr, "OvnServiceCredential: %s could not be written\n", file.c_str());
    return 1;
  }
  std::fprintf(stderr, "OvnServiceCredential: the service credential is set in %s\n", file.c_str());
  return 0;
}
