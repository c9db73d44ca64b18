// The port record the communications files share (serial, TCP, demo, the descriptor API) and the
// helpers between them; not part of the platform's interface.
#pragma once

#include <linux/serial.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "zlv/comm.h"

namespace zlv::comm::detail {

enum class Kind { Serial, Tcp, Demo };

struct Port {
    Kind kind = Kind::Serial;
    int fd = -1;     // the data descriptor
    int epfd = -1;   // the notify descriptor: an epoll set over fd and wakefd
    int wakefd = -1; // eventfd written when an event is recorded
    std::string target;
    DeviceControl dcb;
    std::uint16_t errors = 0;
    std::uint16_t events = 0;
    std::atomic<std::uint16_t> eventMask{0};
    bool notify = false;
    bool dataWatched = false;
    bool wakeWatched = false;
    bool ended = false; // the far side has gone and no input is left
    bool carrier = true;
    // Serial devices with modem lines: a thread samples carrier detect and wakes the event loop.
    bool modemLines = false;
    std::atomic<bool> dcd{false};
    std::atomic<bool> dcdChanged{false};
    std::atomic<bool> stopMonitor{false};
    std::thread monitor;
    // Serial devices with error counters: the counts last seen.
    bool haveCounts = false;
    serial_icounter_struct counts{};
};

// comm.cpp: a new port around a connected descriptor (notify set, table slot); the id, or an open
// error code with the reason kept for LastOpenError.
int Install(std::unique_ptr<Port> p, std::size_t txQueue_bytes);
// Keeps `text` as the reason of the last failed open; returns `code`.
int Fail(int code, std::string text);
std::string SystemError(int err);
void SetNonBlocking(int fd);
// Wakes the port's notify descriptor.
void Wake(Port& p);

// comm_serial.cpp: termios serial devices.
int OpenSerial(const std::string& path, std::size_t txQueue_bytes);
bool ValidState(const DeviceControl& d);
bool ApplyTermios(Port& p, const DeviceControl& d);
// The thread that samples carrier detect of a device with modem lines.
void MonitorCarrier(Port* p);
// Adds the line errors the device counted since the last look to the port's error flags.
void CollectLineErrors(Port& p);

// comm_tcp.cpp: "tcp:HOST:PORT".
int OpenTcp(const std::string& target, std::size_t txQueue_bytes);

// comm_demo.cpp: the built-in demo service.
int OpenDemo(std::size_t txQueue_bytes);

} // namespace zlv::comm::detail
