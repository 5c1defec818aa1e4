// Printer queues of the spooler (CUPS): the page a queue prints by default, and handing it
// a finished document. Only the drawing layer's printer contexts use this.
#pragma once
#include <string>

namespace plat::gdi {

struct QueuePage {
  int dpiX = 0, dpiY = 0;
  // Hundredths of a millimetre: the sheet and its unprintable margins.
  int width = 0, length = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The queue's default page; false when the spooler does not know the queue.
bool QueryQueuePage(const std::string& queue, QueuePage* out);

// Hands a PDF file to the queue as one job; answers the job number, 0 on failure.
int SubmitPdf(const std::string& queue, const std::string& path, const std::string& title, int copies);

}  // namespace plat::gdi
