// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time: from starting a program to its first window being mapped on
// the X server, for the installed Tellomir and for a minimal Qt window
// program built by the same build, taken in turns in one run so that all
// see the same machine. Reports the median of each and their ratio. The
// minimal program runs twice over: with a bare window, and with one label,
// which shows what starting the font system costs every window with text.
//
// bench/startup.sh installs the build, starts Xvfb and runs this as
//   bench_startup TELLOMIR MINIMAL [benchmark options]

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

std::string tellomirPath;
std::string minimalPath;

struct Program
{
    std::vector<std::string> arguments; // the path first
};

[[noreturn]] void die(const std::string &what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
    std::exit(1);
}

// Watches the X server for windows being mapped.
class MapWatcher
{
public:
    MapWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            die("cannot connect to the X server (is DISPLAY set?)");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr),
            &std::free);
        if (!atom)
            die("cannot look up _NET_WM_PID");
        m_pidAtom = atom->atom;
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }

    // Waits until a window of process pid is mapped; false after timeoutMs.
    bool waitForWindowOf(pid_t pid, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                std::free(event);
                if (mapped && pidOf(window) == pid)
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left.count()));
        }
    }

private:
    pid_t pidOf(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                                   nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return -1;
        return static_cast<pid_t>(*static_cast<std::uint32_t *>(xcb_get_property_value(reply.get())));
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_pidAtom;
};

// Starts the program and returns the seconds until its window is mapped;
// then ends it.
double startUp(MapWatcher &watcher, const Program &program)
{
    std::vector<char *> argv;
    for (const std::string &argument : program.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string &path = program.arguments.front();
    pid_t pid;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        die("cannot start " + path);
    const bool mapped = watcher.waitForWindowOf(pid, 20000);
    const auto end = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!mapped)
        die(path + " showed no window");
    return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartUp(benchmark::State &state)
{
    const std::vector<Program> programs{
        {{tellomirPath}}, {{minimalPath}}, {{minimalPath, "--label"}}};
    MapWatcher watcher;
    // One start of each first, so that all find the libraries in the cache.
    for (const Program &program : programs)
        startUp(watcher, program);

    std::vector<std::vector<double>> seconds(programs.size());
    std::size_t first = 0;
    for (auto _ : state) {
        // Each round starts with the next program, so none always follows
        // the same one.
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const std::size_t which = (first + i) % programs.size();
            seconds[which].push_back(startUp(watcher, programs[which]));
        }
        first = (first + 1) % programs.size();
        state.SetIterationTime(seconds[0].back());
    }
    const double tellomir = median(seconds[0]);
    const double minimal = median(seconds[1]);
    const double withLabel = median(seconds[2]);
    state.counters["tellomir_ms"] = tellomir * 1000;
    state.counters["minimal_ms"] = minimal * 1000;
    state.counters["ratio"] = tellomir / minimal;
    state.counters["minimal_label_ms"] = withLabel * 1000;
    state.counters["ratio_to_label"] = tellomir / withLabel;
}

} // namespace

BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc < 3)
        die("usage: bench_startup TELLOMIR MINIMAL [benchmark options]");
    tellomirPath = argv[1];
    minimalPath = argv[2];
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
