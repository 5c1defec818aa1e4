// The port handling every driver's session shares: the port of the job in progress, a
// port kept open between jobs for a host (sub-codes 170 and 171), writing and ending a job.
#pragma once
#include "PrinterDrivers/framework/DriverFrame.h"

struct PORT_RECORD;

inline PORT_RECORD* SessionPort(const PRNIO_SESSION* s) { return FromPrnWord<PORT_RECORD>(s->port); }
// Opens the port of a print job (the port kept for a host is taken again), with the
// session's server entries and host record; the port text must name a port, device, queue,
// network address or file path. 0 when it is refused or cannot be opened.
int SessionOpenJobPort(PRNIO_SESSION* session, const char* name, const char* jobFile);
// Sub-code 170: the host record goes into the session and into the open port; 1.
int SessionSetHostRecord(PRNIO_SESSION* session, PrnWord hostRecord);
// Sub-code 171: releases the open and the kept port and clears words 1-3; 1.
int SessionReleasePorts(PRNIO_SESSION* session);
// Ends the spooler page and finishes the job: an attached port is kept, any other closed.
// 0 when a byte of the job may not have reached the device (see PortFinishJobChecked).
int SessionEndPortJob(PRNIO_SESSION* session);
// The port that takes the job's bytes now: the job's, else the one kept between jobs.
PORT_RECORD* SessionStreamPort(const PRNIO_SESSION* session);
// A label's bytes end here, before the driver writes the start of the next (PortNoteLabelEnd).
void SessionNoteLabelEnd(PRNIO_SESSION* session);
// The engine's count of labels that end in the stream now (PortMarkLabels); 1, 0 without a port.
int SessionMarkLabels(PRNIO_SESSION* session, int labels);
// Of the port closed last: the marked labels its device took; those of an open port are
// not settled (0).
int SessionLabelsTaken(const PRNIO_SESSION* session);
// The length when the port took all the bytes, else 0 (the caller stops its output).
int SessionWritePort(const void* data, int length, PRNIO_SESSION* session);
