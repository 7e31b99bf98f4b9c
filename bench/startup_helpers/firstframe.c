/* firstframe: starts a program on an X display and measures, from the outside,
 *   - the time from just before fork() to the first painted frame of its first top-level
 *     window (a window of the program, mapped, larger than 16 x 16, whose screenshot is not
 *     a single colour);
 *   - optionally, after pressing a key in that window (--dwell-ms after its first frame), the time
 * to the next painted top-level window (for Vornax: the space bar takes the splash to the selection
 * screen); With it, the CPU time (user + system) the process tree had used by then: unlike the
 *     elapsed time it hardly depends on what else the machine is doing.
 *   - the peak memory of the whole process tree up to that point plus a settle time:
 *     the sum of VmHWM (peak resident set) over the tree, sampled every few milliseconds.
 *
 * Windows are recognised by their _NET_WM_PID property, which Qt sets on every top-level
 * window. Run the X server with a black root (Xvfb -br): an unpainted window then reads back
 * as one colour.
 *
 * Usage: firstframe [--key NAME] [--dwell-ms N] [--settle-ms N] [--timeout-ms N] [--shot PREFIX]
 *                   -- program [args...]
 * --shot saves each frame found as PREFIX-1.ppm, PREFIX-2.ppm (to check by eye what was seen).
 * Prints one line of key=value pairs on stdout; exit status 0 only when every asked-for
 * frame was seen. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_TREE 256

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
  struct timespec ts = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
  nanosleep(&ts, NULL);
}

/* A window can vanish between listing and reading it: X errors are expected, not fatal. */
static int ignore_x_error(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

/* ---- the process tree ---- */

static pid_t tree[MAX_TREE];
static int tree_size;
static long peak_sum_kb; /* the largest sum of VmHWM seen over the tree */
static long last_rss_kb; /* the sum of VmRSS at the last sample */

/* CPU time (user + system, all threads) the process has used so far, in ms. */
static double cpu_ms(pid_t pid) {
  char path[64], buf[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  char* p = strrchr(buf, ')');
  if (!p) return 0;
  unsigned long utime = 0, stime = 0;
  /* after the name: state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt
     utime stime */
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
    return 0;
  return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

static pid_t parent_of(pid_t pid) {
  char path[64], buf[512];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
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
  pid_t pids[4096], ppids[4096];
  int n = 0;
  DIR* dir = opendir("/proc");
  if (!dir) return;
  struct dirent* e;
  while ((e = readdir(dir)) && n < 4096) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    pid_t pid = (pid_t)atoi(e->d_name);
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
  long hwm = 0, rss = 0;
  for (int i = 0; i < tree_size; ++i) {
    hwm += status_kb(tree[i], "VmHWM:");
    rss += status_kb(tree[i], "VmRSS:");
  }
  if (hwm > peak_sum_kb) peak_sum_kb = hwm;
  last_rss_kb = rss;
}

/* ---- windows ---- */

static Atom net_wm_pid;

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
static int shot_count;

static int mask_shift(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++s;
  return s;
}

/* Saves a screenshot as a binary PPM (true-colour visuals only). */
static void save_ppm(XImage* img) {
  char path[4096];
  snprintf(path, sizeof path, "%s-%d.ppm", shot_prefix, ++shot_count);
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

/* True when the window's screenshot holds more than one colour. */
static int painted(Display* d, Window w, int width, int height) {
  XImage* img = XGetImage(d, w, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned long first = XGetPixel(img, 0, 0);
  int varied = 0;
  for (int y = 0; y < height && !varied; y += 2)
    for (int x = 0; x < width; x += 2)
      if (XGetPixel(img, x, y) != first) {
        varied = 1;
        break;
      }
  if (varied && shot_prefix) save_ppm(img);
  XDestroyImage(img);
  return varied;
}

/* The first painted top-level window of the process tree other than `except`, or 0. */
static Window find_painted(Display* d, Window except) {
  Window root_ret, parent_ret, *children = NULL;
  unsigned int n = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent_ret, &children, &n)) return 0;
  for (unsigned int i = n; i-- > 0 && !found;) { /* topmost first */
    Window w = children[i];
    if (w == except) continue;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.override_redirect)
      continue;
    if (a.width <= 16 || a.height <= 16) continue;
    if (!in_tree(window_pid(d, w))) continue;
    if (painted(d, w, a.width, a.height)) found = w;
  }
  if (children) XFree(children);
  return found;
}

static void press_key(Display* d, Window w, KeyCode code) {
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a)) {
    XWarpPointer(d, None, w, 0, 0, 0, 0, a.width / 2, a.height / 2);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
  }
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XSync(d, False);
}

/* ---- main ---- */

static void usage(void) {
  fprintf(stderr,
          "usage: firstframe [--key NAME] [--dwell-ms N] [--settle-ms N] [--timeout-ms N] [--shot "
          "PREFIX]\n"
          "                  -- program [args]\n");
  exit(2);
}

int main(int argc, char** argv) {
  const char* key = NULL;
  double settle_ms = 1000, timeout_ms = 30000, dwell_ms = 0;
  int i = 1;
  for (; i < argc; ++i) {
    if (!strcmp(argv[i], "--")) {
      ++i;
      break;
    } else if (!strcmp(argv[i], "--key") && i + 1 < argc) {
      key = argv[++i];
    } else if (!strcmp(argv[i], "--shot") && i + 1 < argc) {
      shot_prefix = argv[++i];
    } else if (!strcmp(argv[i], "--dwell-ms") && i + 1 < argc) {
      dwell_ms = atof(argv[++i]);
    } else if (!strcmp(argv[i], "--settle-ms") && i + 1 < argc) {
      settle_ms = atof(argv[++i]);
    } else if (!strcmp(argv[i], "--timeout-ms") && i + 1 < argc) {
      timeout_ms = atof(argv[++i]);
    } else {
      usage();
    }
  }
  if (i >= argc) usage();

  /* Everything on our side is ready before the clock starts. */
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "firstframe: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_error);
  net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
  KeyCode keycode = 0;
  if (key) {
    int ev, er, maj, min;
    if (!XTestQueryExtension(d, &ev, &er, &maj, &min)) {
      fprintf(stderr, "firstframe: the X server has no XTEST\n");
      return 2;
    }
    KeySym sym = XStringToKeysym(key);
    keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!keycode) {
      fprintf(stderr, "firstframe: unknown key %s\n", key);
      return 2;
    }
  }

  /* The probe itself runs at a raised priority where it may (as root), so that on a busy
     machine it sees a frame when it comes, not when the scheduler next lets it look; the
     program keeps the priority the probe was started with. */
  errno = 0;
  int own_nice = getpriority(PRIO_PROCESS, 0);
  if (errno) own_nice = 0;
  int raised = setpriority(PRIO_PROCESS, 0, -10) == 0;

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

  double first_cpu_ms = -1, first_ms = -1, second_ms = -1, key_ms = -1, last_scan = -1e9;
  Window first_w = 0;
  int keys_sent = 0, exited = 0, status = 0;
  double reached_at = -1; /* when the screen that ends the memory window was painted */
  for (;;) {
    double t = now_ms();
    if (t - t0 > timeout_ms) break;
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = 1;
      break;
    }
    if (t - last_scan >= 20) {
      scan_tree(child);
      last_scan = t;
    }
    sample_memory();
    if (reached_at >= 0) {
      if (t - reached_at >= settle_ms) break;
    } else if (!first_w) {
      Window w = find_painted(d, 0);
      if (w) {
        first_ms = now_ms() - t0;
        first_cpu_ms = tree_cpu_ms();
        first_w = w;
        if (!key) reached_at = now_ms();
      }
    } else {
      /* After the dwell, press the key, and again every second until another window shows. */
      if ((keys_sent == 0 && (now_ms() - t0) - first_ms >= dwell_ms) ||
          (keys_sent > 0 && (now_ms() - t0) - key_ms >= 1000)) {
        key_ms = now_ms() - t0;
        press_key(d, first_w, keycode);
        ++keys_sent;
      }
      Window w = find_painted(d, first_w);
      if (w) {
        second_ms = now_ms() - t0;
        reached_at = now_ms();
      }
    }
    sleep_ms(2);
  }

  double total_ms = now_ms() - t0;
  sample_memory();
  if (!exited) {
    kill(-child, SIGTERM);
    for (int k = 0; k < 200 && waitpid(child, &status, WNOHANG) == 0; ++k) sleep_ms(10);
    if (waitpid(child, &status, WNOHANG) == 0) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
    }
  }
  struct rusage ru;
  getrusage(RUSAGE_CHILDREN, &ru); /* the largest single process, as a cross-check */
  XCloseDisplay(d);

  int ok = first_ms >= 0 && (!key || second_ms >= 0) && !exited;
  printf("ok=%d first_frame_ms=%.1f", ok, first_ms);
  printf(" first_frame_cpu_ms=%.0f", first_cpu_ms);
  printf(" start_monotonic_ms=%.1f probe_raised=%d", t0,
         raised); /* to line up with the program's own log */
  if (key) printf(" next_frame_ms=%.1f keys_sent=%d", second_ms, keys_sent);
  printf(" peak_tree_kb=%ld rss_tree_kb=%ld max_single_kb=%ld processes=%d total_ms=%.0f",
         peak_sum_kb, last_rss_kb, ru.ru_maxrss, tree_size, total_ms);
  if (exited) printf(" exited_early=%d", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  printf("\n");
  return ok ? 0 : 1;
}
