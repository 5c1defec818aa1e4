#include "PrinterDrivers/framework/PortText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PrinterDrivers/framework/PortNames.h"

namespace {

TEST(PortText, OneTableThroughSplitAndCompose) {
  // stored text read as the type, the fields it gives, the text committed again
  struct {
    int storedType;
    const char* stored;
    PortTextType type;
    const char* address;
    const char* portNumber;
    const char* committed;
  } cases[] = {
      {1, "ip:127.0.0.1:9100", PortTextType::TcpIp, "127.0.0.1", "9100", "ip:127.0.0.1:9100"},
      {1, "ip:127.0.0.1", PortTextType::TcpIp, "127.0.0.1", "9100", "ip:127.0.0.1:9100"},
      {1, "ip:127.0.0.1:", PortTextType::TcpIp, "127.0.0.1", "9100", "ip:127.0.0.1:9100"},
      {1, "IP:printer.local:6101", PortTextType::TcpIp, "printer.local", "6101", "ip:printer.local:6101"},
      {1, "10.0.0.5:515", PortTextType::TcpIp, "10.0.0.5", "515", "ip:10.0.0.5:515"},
      {1, "", PortTextType::TcpIp, "", "9100", ""},
      {1, "ip:", PortTextType::TcpIp, "", "9100", ""},
      {2, "COM7", PortTextType::Serial, "", "", "COM7"},
      {3, "/tmp/out.prn", PortTextType::File, "", "", "/tmp/out.prn"},
      {0, "labels_raw", PortTextType::Queue, "", "", "labels_raw"},
      {4, "labels_raw", PortTextType::Queue, "", "", "labels_raw"},
      {255, "x", PortTextType::Queue, "", "", "x"},
      {-1, "x", PortTextType::Queue, "", "", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const PortTextType type = PortTypeFromStored(c.storedType);
    EXPECT_EQ(type, c.type);
    const PortFields fields = SplitPortText(type, c.stored);
    EXPECT_EQ(fields.address, c.address);
    EXPECT_EQ(fields.portNumber, c.portNumber);
    EXPECT_EQ(ComposePortText(type, fields), c.committed);
  }
}

TEST(PortText, EmptyPortNumberCommitsTheDefault) {
  PortFields fields;
  fields.address = "127.0.0.1";
  EXPECT_EQ(ComposePortText(PortTextType::TcpIp, fields), "ip:127.0.0.1:9100");
  fields.address.clear();
  fields.portNumber = "9100";
  EXPECT_EQ(ComposePortText(PortTextType::TcpIp, fields), "");
}

TEST(PortText, CommittedTextsAreWhatThePortsOpen) {
  PortFields fields;
  fields.address = "127.0.0.1";
  std::string host;
  int port = 0;
  ASSERT_TRUE(ParseIpAddressPort(ComposePortText(PortTextType::TcpIp, fields).c_str(), &host, &port));
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_EQ(port, 9100);

  const auto serial = SerialPortTextNames();
  ASSERT_EQ(serial.size(), 99u);
  EXPECT_EQ(serial.front(), "COM1");
  EXPECT_EQ(serial[1], "COM2");
  EXPECT_EQ(serial.back(), "COM99");
  for (const auto& name : serial) EXPECT_TRUE(IsComPortNumberName(name.c_str())) << name;
}

TEST(PortText, DefaultPrintFileIsInTheHomeFolder) {
  const char* home = std::getenv("HOME");
  const std::string saved = home ? home : "";
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(DefaultPrintFile(), "/home/someone/OrvanePrintFile.prn");
  if (home) setenv("HOME", saved.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
