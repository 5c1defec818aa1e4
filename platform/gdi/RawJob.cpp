#include <cups/cups.h>

#include "platform/gdi/PrintQueue.h"

namespace plat::gdi {

struct RawJob::Connection {
  http_t* http = nullptr;
  ~Connection() {
    if (http) httpClose(http);
  }
};

RawJob::RawJob(std::unique_ptr<Connection> http, std::string queue, int id)
    : http_(std::move(http)), queue_(std::move(queue)), id_(id) {}

RawJob::~RawJob() { Cancel(); }

std::unique_ptr<RawJob> RawJob::Start(const std::string& queue, const std::string& title) {
  auto c = std::make_unique<Connection>();
  c->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
  if (!c->http || queue.empty()) return nullptr;
  const int id = cupsCreateJob(c->http, queue.c_str(), title.c_str(), 0, nullptr);
  if (id <= 0) return nullptr;
  if (cupsStartDocument(c->http, queue.c_str(), id, title.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), id, 0);
    return nullptr;
  }
  return std::unique_ptr<RawJob>(new RawJob(std::move(c), queue, id));
}

bool RawJob::Write(const void* data, std::size_t length) {
  if (!open_) return false;
  return length == 0 ||
         cupsWriteRequestData(http_->http, static_cast<const char*>(data), length) == HTTP_STATUS_CONTINUE;
}

bool RawJob::Finish() {
  if (!open_) return false;
  open_ = false;
  const bool ok = cupsFinishDocument(http_->http, queue_.c_str()) == IPP_STATUS_OK;
  if (!ok) cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), id_, 0);
  return ok;
}

void RawJob::Cancel() {
  if (!open_) return;
  open_ = false;
  // The document's connection is in the middle of a request: drop it, then cancel on another.
  http_.reset();
  cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), id_, 0);
}

}  // namespace plat::gdi
