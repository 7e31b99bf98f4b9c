/* probe: starts a program on an X display and measures, from the outside,
 *   - first frame: the time from just before fork() until the first top-level window of the
 *     program (mapped, larger than 16 x 16) has been drawn into and reads back from the server
 *     as more than one colour (run the server with a black root, Xvfb -br: an undrawn window
 *     then reads back as one colour); with it the CPU time the process tree had used by then;
 *   - screen changes: each --step sends one input (a key, or a left click at a point of the
 *     screen shown) --dwell-ms after the current screen's first frame, then waits for the first
 *     frame of the next screen, that is of another top-level window of the program (a new one
 *     or one shown again); the time counts from the input, as the server took it, to that frame,
 *     and with it the CPU time the process tree used meanwhile (on a busy machine the elapsed
 *     time is mostly waiting for a processor, the CPU time is the program's own work);
 *   - peak memory: the largest sum of VmHWM (peak resident set) over the process tree, sampled
 *     until --settle-ms after the first frame of screen --memory-screen (0 = the first screen);
 *     the next input waits for the end of that time. Also the same sum when that first frame
 *     was seen (peak_at_frame_kb): VmHWM never falls, so that is the peak up to the frame.
 *
 * Nothing is polled on the display: the probe follows the windows through the root's structure
 * events and a DAMAGE object per window, and reads a window back only when it has just been
 * drawn into, so that on a busy machine it takes as little as it can from the program it
 * watches. Windows are recognised as the program's by their _NET_WM_PID property, which Qt and
 * KDE programs set on every top-level window.
 *
 * Usage: probe [--step ACTION]... [--memory-screen N] [--settle-ms N] [--timeout-ms N]
 *              [--shot PREFIX] -- program [args...]
 * ACTION is key:NAME@DWELL (an X key name: key:space@1500) or click:X,Y@DWELL (window
 * coordinates of the screen shown: click:62,519@800).
 * --shot saves each frame found as PREFIX-0.ppm, PREFIX-1.ppm, … (to check by eye what was seen).
 * Prints one line of key=value pairs on stdout; exit status 0 only when every frame was seen. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_TREE 256
#define MAX_WINDOWS 256
#define MAX_STEPS 16

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
  struct timespec ts = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
  nanosleep(&ts, NULL);
}

/* A window can vanish between an event and a request about it: X errors are expected. */
static int ignore_x_error(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

/* ---- the process tree ---- */

static pid_t tree[MAX_TREE];
static int tree_size;
static long peak_sum_kb;      /* the largest sum of VmHWM seen over the tree */
static long peak_at_frame_kb; /* the same when the memory screen's first frame was seen */

static int read_file(const char* path, char* buf, size_t size) {
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  size_t n = fread(buf, 1, size - 1, f);
  fclose(f);
  buf[n] = 0;
  return 1;
}

/* CPU time the process has used so far, in ms: the sum over its threads of the kernel's
   nanosecond run time (/proc/PID/task/TID/schedstat), finer than the 10 ms ticks of
   /proc/PID/stat; threads that have already ended are not counted. */
static double cpu_ms(pid_t pid) {
  char path[320], buf[256];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* dir = opendir(path);
  if (!dir) return 0;
  double sum = 0;
  struct dirent* e;
  while ((e = readdir(dir))) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    snprintf(path, sizeof path, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
    if (read_file(path, buf, sizeof buf)) sum += strtod(buf, NULL) / 1e6;
  }
  closedir(dir);
  return sum;
}

static pid_t parent_of(pid_t pid) {
  char path[64], buf[512];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  if (!read_file(path, buf, sizeof buf)) return -1;
  char* p = strrchr(buf, ')'); /* the command name may hold spaces and parentheses */
  if (!p) return -1;
  char state;
  int ppid;
  if (sscanf(p + 2, "%c %d", &state, &ppid) != 2) return -1;
  return ppid;
}

static int in_tree(pid_t pid) {
  for (int i = 0; i < tree_size; ++i)
    if (tree[i] == pid) return 1;
  return 0;
}

/* Rebuilds the list of the root's living descendants (the root included). */
static void scan_tree(pid_t root) {
  static pid_t pids[8192], ppids[8192];
  int n = 0;
  DIR* dir = opendir("/proc");
  if (!dir) return;
  struct dirent* e;
  while ((e = readdir(dir)) && n < 8192) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    pid_t pid = (pid_t)atoi(e->d_name);
    if (pid < root) continue; /* pids grow: nothing older than the program descends from it */
    pid_t pp = parent_of(pid);
    if (pp < 0) continue;
    pids[n] = pid;
    ppids[n] = pp;
    ++n;
  }
  closedir(dir);
  tree_size = 0;
  tree[tree_size++] = root;
  for (int grew = 1; grew;) {
    grew = 0;
    for (int i = 0; i < n && tree_size < MAX_TREE; ++i)
      if (!in_tree(pids[i]) && in_tree(ppids[i])) {
        tree[tree_size++] = pids[i];
        grew = 1;
      }
  }
}

static long status_kb(pid_t pid, const char* key) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  long kb = 0;
  size_t len = strlen(key);
  while (fgets(line, sizeof line, f))
    if (strncmp(line, key, len) == 0) {
      kb = atol(line + len);
      break;
    }
  fclose(f);
  return kb;
}

static double tree_cpu_ms(void) {
  double sum = 0;
  for (int i = 0; i < tree_size; ++i) sum += cpu_ms(tree[i]);
  return sum;
}

static void sample_memory(void) {
  long hwm = 0;
  for (int i = 0; i < tree_size; ++i) hwm += status_kb(tree[i], "VmHWM:");
  if (hwm > peak_sum_kb) peak_sum_kb = hwm;
}

/* ---- windows ---- */

static Atom net_wm_pid;
static int damage_event_base;

struct window {
  Window id;
  Damage damage;
  int mapped;
  int drawn; /* drawn into since it was last mapped */
};
static struct window windows[MAX_WINDOWS];
static int window_count;

static struct window* find_window(Window id) {
  for (int i = 0; i < window_count; ++i)
    if (windows[i].id == id) return &windows[i];
  return NULL;
}

/* Starts following a top-level window; its DAMAGE object reports every drawing into it. */
static struct window* follow(Display* d, Window id) {
  struct window* w = find_window(id);
  if (w || window_count == MAX_WINDOWS) return w;
  w = &windows[window_count++];
  w->id = id;
  w->damage = XDamageCreate(d, id, XDamageReportNonEmpty);
  w->mapped = 0;
  w->drawn = 0;
  return w;
}

static pid_t window_pid(Display* d, Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  pid_t pid = -1;
  if (XGetWindowProperty(d, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && count == 1) pid = (pid_t) * (unsigned long*)data;
    XFree(data);
  }
  return pid;
}

static const char* shot_prefix; /* --shot: where to save the frames found */

static int mask_shift(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++s;
  return s;
}

/* Saves a screenshot as a binary PPM (true-colour visuals only). */
static void save_ppm(XImage* img, int index) {
  char path[4096];
  snprintf(path, sizeof path, "%s-%d.ppm", shot_prefix, index);
  FILE* f = fopen(path, "wb");
  if (!f) return;
  fprintf(f, "P6\n%d %d\n255\n", img->width, img->height);
  int rs = mask_shift(img->red_mask), gs = mask_shift(img->green_mask),
      bs = mask_shift(img->blue_mask);
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      unsigned char rgb[3] = {(unsigned char)((p & img->red_mask) >> rs),
                              (unsigned char)((p & img->green_mask) >> gs),
                              (unsigned char)((p & img->blue_mask) >> bs)};
      fwrite(rgb, 1, 3, f);
    }
  fclose(f);
}

/* True when the window is one of the program's screens (viewable, not a pop-up, larger than
   16 x 16) and its content holds more than one colour. `shot` >= 0 saves that frame. */
static int painted_screen(Display* d, Window id, int shot) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, id, &a) || a.map_state != IsViewable || a.override_redirect)
    return 0;
  if (a.width <= 16 || a.height <= 16) return 0;
  if (!in_tree(window_pid(d, id))) return 0;
  XImage* img = XGetImage(d, id, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned long first = XGetPixel(img, 0, 0);
  int varied = 0;
  for (int y = 0; y < a.height && !varied; y += 2)
    for (int x = 0; x < a.width; x += 2)
      if (XGetPixel(img, x, y) != first) {
        varied = 1;
        break;
      }
  if (varied && shot_prefix && shot >= 0) save_ppm(img, shot);
  XDestroyImage(img);
  return varied;
}

/* ---- input ---- */

struct step {
  int click; /* 0: key */
  KeyCode key;
  int x, y;
  double dwell_ms;
};

static void send_input(Display* d, Window screen, const struct step* s) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, screen, &a)) return;
  int rx = 0, ry = 0;
  Window child;
  if (s->click) {
    XTranslateCoordinates(d, screen, DefaultRootWindow(d), s->x, s->y, &rx, &ry, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
    XSync(d, False);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
  } else {
    XTranslateCoordinates(d, screen, DefaultRootWindow(d), a.width / 2, a.height / 2, &rx, &ry,
                          &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
    XSetInputFocus(d, screen, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(d, s->key, True, CurrentTime);
    XTestFakeKeyEvent(d, s->key, False, CurrentTime);
  }
  XSync(d, False); /* the server has taken the input when this returns */
}

/* ---- main ---- */

static void usage(void) {
  fprintf(stderr,
          "usage: probe [--step key:NAME@DWELL | --step click:X,Y@DWELL]... [--memory-screen N]\n"
          "             [--settle-ms N] [--timeout-ms N] [--shot PREFIX] -- program [args]\n");
  exit(2);
}

int main(int argc, char** argv) {
  struct step steps[MAX_STEPS];
  const char* step_text[MAX_STEPS];
  int step_count = 0, memory_screen = 0;
  double settle_ms = 1000, timeout_ms = 30000;
  int i = 1;
  for (; i < argc; ++i) {
    if (!strcmp(argv[i], "--")) {
      ++i;
      break;
    } else if (!strcmp(argv[i], "--step") && i + 1 < argc && step_count < MAX_STEPS) {
      step_text[step_count++] = argv[++i];
    } else if (!strcmp(argv[i], "--memory-screen") && i + 1 < argc) {
      memory_screen = atoi(argv[++i]);
    } else if (!strcmp(argv[i], "--shot") && i + 1 < argc) {
      shot_prefix = argv[++i];
    } else if (!strcmp(argv[i], "--settle-ms") && i + 1 < argc) {
      settle_ms = atof(argv[++i]);
    } else if (!strcmp(argv[i], "--timeout-ms") && i + 1 < argc) {
      timeout_ms = atof(argv[++i]);
    } else {
      usage();
    }
  }
  if (i >= argc || memory_screen < 0 || memory_screen > step_count) usage();

  /* Everything on our side is ready before the clock starts. */
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "probe: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_error);
  net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
  int ev, er, maj, min, damage_error_base;
  if (!XTestQueryExtension(d, &ev, &er, &maj, &min) ||
      !XDamageQueryExtension(d, &damage_event_base, &damage_error_base)) {
    fprintf(stderr, "probe: the X server lacks XTEST or DAMAGE\n");
    return 2;
  }
  for (int k = 0; k < step_count; ++k) {
    struct step* s = &steps[k];
    char name[64];
    memset(s, 0, sizeof *s);
    if (sscanf(step_text[k], "click:%d,%d@%lf", &s->x, &s->y, &s->dwell_ms) == 3) {
      s->click = 1;
    } else if (sscanf(step_text[k], "key:%63[^@]@%lf", name, &s->dwell_ms) == 2) {
      KeySym sym = XStringToKeysym(name);
      s->key = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
      if (!s->key) {
        fprintf(stderr, "probe: unknown key %s\n", name);
        return 2;
      }
    } else {
      usage();
    }
  }
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  /* The probe runs at a raised priority where it may (as root), so that on a busy machine it
     sees a frame when it comes; the program keeps the priority the probe was started with. */
  errno = 0;
  int own_nice = getpriority(PRIO_PROCESS, 0);
  if (errno) own_nice = 0;
  int raised = setpriority(PRIO_PROCESS, 0, -10) == 0;

  struct timespec wall;
  clock_gettime(CLOCK_REALTIME, &wall);
  double t0 = now_ms();
  pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 2;
  }
  if (child == 0) {
    setpgid(0, 0); /* its own process group, so that the whole tree can be stopped */
    if (raised) setpriority(PRIO_PROCESS, 0, own_nice);
    execvp(argv[i], argv + i);
    perror("exec");
    _exit(127);
  }
  setpgid(child, child);
  scan_tree(child);

  /* screen 0 is the first window; screen k + 1 the one that step k leads to */
  double frame_ms[MAX_STEPS + 1], change_ms[MAX_STEPS], input_ms = -1, first_cpu_ms = -1;
  double change_cpu_ms[MAX_STEPS], input_cpu_ms = 0;
  double input_at[MAX_STEPS];
  int inputs[MAX_STEPS] = {0};
  int screen = 0;           /* the screen whose first frame is awaited, or the one shown */
  int waiting = 1;          /* for the first frame of `screen` */
  Window current = None;    /* the window of the last screen found */
  double memory_until = -1; /* memory is sampled until then (after the memory screen) */
  double last_scan = now_ms(), last_sample = -1e9;
  int exited = 0, status = 0, done = 0;
  int fd = ConnectionNumber(d);

  while (!done) {
    double t = now_ms() - t0;
    if (t > timeout_ms) break;
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = 1;
      break;
    }
    if (t - (last_scan - t0) >= 100) {
      scan_tree(child);
      last_scan = now_ms();
    }
    if (memory_until < 0 || t <= memory_until) {
      if (t - last_sample >= 10) {
        sample_memory();
        last_sample = t;
      }
    }

    /* Every structure and damage event that has arrived. */
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      Window candidate = None;
      if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
        follow(d, e.xcreatewindow.window);
      } else if (e.type == MapNotify && e.xmap.event == root) {
        struct window* w = find_window(e.xmap.window);
        int known = w != NULL;
        if (!w) w = follow(d, e.xmap.window);
        if (w) {
          w->mapped = 1;
          w->drawn = 0;
          /* The first window maps over the bare black root; a window whose DAMAGE object
             came only now may have been drawn into already. */
          if (!known || current == None) candidate = w->id;
        }
      } else if (e.type == UnmapNotify && e.xunmap.event == root) {
        struct window* w = find_window(e.xunmap.window);
        if (w) w->mapped = 0;
      } else if (e.type == damage_event_base + XDamageNotify) {
        XDamageNotifyEvent* de = (XDamageNotifyEvent*)&e;
        XDamageSubtract(d, de->damage, None, None);
        struct window* w = find_window(de->drawable);
        if (w && w->mapped) {
          w->drawn = 1;
          candidate = w->id;
        }
      }
      if (waiting && candidate != None && candidate != current) {
        /* The time and the CPU time are taken when the drawing is reported, before the window
           is read back: a program that goes on working after its frame is not charged for
           what it does while the probe looks. */
        double at = now_ms() - t0;
        double cpu = tree_cpu_ms();
        long peak_here = peak_sum_kb;
        if (screen == memory_screen) {
          sample_memory();
          peak_here = peak_sum_kb;
        }
        if (!painted_screen(d, candidate, screen)) continue;
        frame_ms[screen] = at;
        if (screen == 0) {
          first_cpu_ms = cpu;
        } else {
          change_ms[screen - 1] = at - input_ms;
          change_cpu_ms[screen - 1] = cpu - input_cpu_ms;
        }
        current = candidate;
        waiting = 0;
        if (screen == memory_screen) {
          memory_until = at + settle_ms;
          peak_at_frame_kb = peak_here;
        }
      }
    }

    t = now_ms() - t0;
    if (!waiting) {
      if (screen == step_count) {
        if (memory_until >= 0 && t >= memory_until) done = 1;
      } else {
        /* The next input: after the dwell, and after the memory window is closed. */
        double due = frame_ms[screen] + steps[screen].dwell_ms;
        if (screen == memory_screen && memory_until > due) due = memory_until;
        if (t >= due) {
          if (screen == memory_screen) sample_memory();
          scan_tree(child);
          input_cpu_ms = tree_cpu_ms();
          send_input(d, current, &steps[screen]);
          input_ms = now_ms() - t0;
          input_at[screen] = input_ms;
          ++inputs[screen];
          ++screen;
          waiting = 1;
        }
      }
    } else if (screen > 0 && !steps[screen - 1].click && t - input_ms >= 1000) {
      /* A key sent before the window had the focus is lost: send it again (the time counts
         from the last one). A click is never repeated: it would land on the next screen. */
      send_input(d, current, &steps[screen - 1]);
      input_ms = now_ms() - t0;
      input_at[screen - 1] = input_ms;
      ++inputs[screen - 1];
    }
    if (done) break;

    /* Sleep until the next X event, or at most 10 ms. */
    XFlush(d);
    if (!XPending(d)) {
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(fd, &fds);
      struct timeval tv = {0, 10000};
      select(fd + 1, &fds, NULL, NULL, &tv);
    }
  }

  double total_ms = now_ms() - t0;
  if (!exited) {
    kill(-child, SIGTERM);
    for (int k = 0; k < 200 && waitpid(child, &status, WNOHANG) == 0; ++k) sleep_ms(10);
    if (waitpid(child, &status, WNOHANG) == 0) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
    }
  }
  XCloseDisplay(d);

  int ok = done && !exited;
  printf("ok=%d first_frame_ms=%.1f first_frame_cpu_ms=%.1f", ok,
         screen > 0 || !waiting ? frame_ms[0] : -1.0, first_cpu_ms);
  for (int k = 0; k < step_count; ++k) {
    if (k + 1 < screen || (k + 1 == screen && !waiting))
      printf(" change%d_ms=%.1f change%d_cpu_ms=%.1f inputs%d=%d input%d_at_ms=%.1f", k + 1,
             change_ms[k], k + 1, change_cpu_ms[k], k + 1, inputs[k], k + 1, input_at[k]);
  }
  /* The start on both clocks, to line up with a trace of the program (strace -ttt, perf). */
  printf(
      " peak_tree_kb=%ld peak_at_frame_kb=%ld processes=%d start_monotonic_ms=%.1f "
      "start_realtime_s=%.6f",
      peak_sum_kb, peak_at_frame_kb, tree_size, t0, wall.tv_sec + wall.tv_nsec / 1e9);
  printf(" probe_raised=%d total_ms=%.0f", raised, total_ms);
  if (exited) printf(" exited_early=%d", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  printf("\n");
  return ok ? 0 : 1;
}
