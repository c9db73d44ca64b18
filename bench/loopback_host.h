// The demo host of the benchmarks: its own data folder, quick password hashing, no start delay, and a
// TCP listener on a loopback port, all gone with it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "zlvhost/host.h"

struct LoopbackHost {
    zlvhost::Host host;
    std::atomic<bool> stop{false};
    std::atomic<int> port{0};
    std::thread server;
    std::string error;

    // `adjust` may change the options before the host opens.
    explicit LoopbackHost(const std::function<void(zlvhost::HostOptions&)>& adjust = {}) {
        char dir[] = "/tmp/zlvhost-bench-XXXXXX";
        zlvhost::HostOptions o;
        o.dataDir = mkdtemp(dir);
        o.passwordIterations = 1000;
        o.startDelay_ms = 0;
        if (adjust) adjust(o);
        if (!host.Open(o, error)) std::abort();
        server = std::thread([this] { zlvhost::RunTcpServer(host, "127.0.0.1", 0, stop, error, &port); });
        while (port.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHost() {
        stop = true;
        server.join();
        std::error_code ec;
        std::filesystem::remove_all(host.Options().dataDir, ec);
    }
};
