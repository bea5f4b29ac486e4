// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from starting a program to its window's first paint on the X
// server, and the program's peak resident memory by then. Three programs
// take turns in one run, so that all see the same machine: the installed
// Tellomir, a bare Qt window (no text, so no font system) and a Qt window
// with one label that shows the same quotation as Tellomir, the floor of
// every window that shows text. Reports the median of each and Tellomir's
// ratios to the label window.
//
// The first paint is read from the X server's damage events: a damage
// object is made on every top-level window as it is created, before the
// program can draw into it, so the first report after the window is mapped
// is the program's own first drawing into it.
//
// bench/startup.sh installs the build, starts Xvfb and runs this as
//   bench_startup TELLOMIR MINIMAL LABEL QUOTATION [benchmark options]

#include <benchmark/benchmark.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program
{
    std::vector<std::string> arguments; // the path first
};

std::vector<Program> programs;

struct StartUp
{
    double mapSeconds;
    double paintSeconds;
    double peakKiB; // peak resident set of the process when it was ended
};

[[noreturn]] void die(const std::string &what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
    std::exit(1);
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Watches the X server for top-level windows being created, mapped and
// drawn into.
class PaintWatcher
{
public:
    PaintWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            die("cannot connect to the X server (is DISPLAY set?)");
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            die("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The extension answers nothing before its version is asked.
        Reply<xcb_damage_query_version_reply_t> version(
            xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr),
            &std::free);
        if (!version)
            die("cannot use the DAMAGE extension");

        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t root = screen->root;
        // The pointer in the screen's far corner, outside every window: the
        // server starts it in the middle, over Tellomir's centred window but
        // not over the others, and a window under the pointer pays for its
        // mouse cursor before it paints.
        xcb_warp_pointer(m_connection, XCB_NONE, root, 0, 0, 0, 0,
                         static_cast<std::int16_t>(screen->width_in_pixels - 1),
                         static_cast<std::int16_t>(screen->height_in_pixels - 1));
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        Reply<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr),
            &std::free);
        if (!atom)
            die("cannot look up _NET_WM_PID");
        m_pidAtom = atom->atom;
        xcb_flush(m_connection);
    }
    ~PaintWatcher() { xcb_disconnect(m_connection); }

    // Waits for a window of process pid to be mapped and then drawn into;
    // sets the two moments. False after the deadline.
    bool waitForPaintOf(pid_t pid, Clock::time_point deadline, Clock::time_point &mapped, Clock::time_point &painted)
    {
        std::map<xcb_window_t, bool> shown; // the process's mapped windows
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const Clock::time_point now = Clock::now();
                const int type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                    const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
                    xcb_damage_create(m_connection, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(m_connection);
                } else if (type == XCB_MAP_NOTIFY) {
                    const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                    if (pidOf(window) == pid && shown.empty()) {
                        shown[window] = true;
                        mapped = now;
                    }
                } else if (type == m_damageEvent) {
                    const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                    if (shown.count(damage->drawable)) {
                        painted = now;
                        std::free(event);
                        return true;
                    }
                }
                std::free(event);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left.count()));
        }
    }

private:
    pid_t pidOf(xcb_window_t window)
    {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                                   nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return -1;
        return static_cast<pid_t>(*static_cast<std::uint32_t *>(xcb_get_property_value(reply.get())));
    }

    xcb_connection_t *m_connection;
    int m_damageEvent = 0;
    xcb_atom_t m_pidAtom = XCB_NONE;
};

// Starts the program, waits for its first paint, then ends it.
StartUp startUp(PaintWatcher &watcher, const Program &program)
{
    std::vector<char *> argv;
    for (const std::string &argument : program.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string &path = program.arguments.front();
    pid_t pid;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        die("cannot start " + path);
    Clock::time_point mapped, painted;
    const bool seen = watcher.waitForPaintOf(pid, start + std::chrono::seconds(20), mapped, painted);
    kill(pid, SIGTERM);
    int status;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!seen)
        die(path + " painted no window");
    return {std::chrono::duration<double>(mapped - start).count(),
            std::chrono::duration<double>(painted - start).count(), static_cast<double>(usage.ru_maxrss)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartUp(benchmark::State &state)
{
    PaintWatcher watcher;
    // One start of each first, so that all find the libraries in the cache.
    for (const Program &program : programs)
        startUp(watcher, program);

    std::vector<std::vector<StartUp>> runs(programs.size());
    std::size_t first = 0;
    for (auto _ : state) {
        // Each round starts with the next program, so none always follows
        // the same one.
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const std::size_t which = (first + i) % programs.size();
            runs[which].push_back(startUp(watcher, programs[which]));
        }
        first = (first + 1) % programs.size();
        state.SetIterationTime(runs[0].back().paintSeconds);
    }
    auto medianOf = [&](std::size_t which, double StartUp::*field) {
        std::vector<double> values;
        for (const StartUp &run : runs[which])
            values.push_back(run.*field);
        return median(values);
    };
    const char *const names[] = {"tellomir", "minimal", "label"};
    for (std::size_t which = 0; which < programs.size(); ++which) {
        const std::string name = names[which];
        state.counters[name + "_map_ms"] = medianOf(which, &StartUp::mapSeconds) * 1000;
        state.counters[name + "_paint_ms"] = medianOf(which, &StartUp::paintSeconds) * 1000;
        state.counters[name + "_peak_MiB"] = medianOf(which, &StartUp::peakKiB) / 1024;
    }
    state.counters["paint_ratio_to_label"] = medianOf(0, &StartUp::paintSeconds) / medianOf(2, &StartUp::paintSeconds);
    state.counters["memory_ratio_to_label"] = medianOf(0, &StartUp::peakKiB) / medianOf(2, &StartUp::peakKiB);
}

} // namespace

BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc < 5)
        die("usage: bench_startup TELLOMIR MINIMAL LABEL QUOTATION [benchmark options]");
    programs = {{{argv[1]}}, {{argv[2]}}, {{argv[3], argv[4]}}};
    argv[4] = argv[0];
    argc -= 4;
    argv += 4;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
