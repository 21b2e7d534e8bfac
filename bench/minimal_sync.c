/* The least a correct two-way synchroniser of two trees of regular files must do, for the
 * benchmark's "floor" column: both trees walked, newer over older by modification time, each
 * copy written beside its target and renamed into place, a copy that replaces a file on the
 * disk before its rename (one flush of the volume for each group of 64, done twice, as the
 * program does), the whole volume flushed once at the end. No filters, no messages, no checks
 * of outside changes, no deletions. Usage: minimal_sync DIR1 DIR2 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { GROUP = 64 };

struct staged {
    int folder, fd, replaces;
    char name[256], temp[64];
};

static struct staged group[GROUP];
static int staged;
static long copies;

static void place(void) {
    int replaces = 0;
    for (int i = 0; i < staged; i++)
        replaces |= group[i].replaces;
    if (replaces) {
        syncfs(group[0].fd);
        syncfs(group[0].fd);
    }
    for (int i = 0; i < staged; i++) {
        renameat(group[i].folder, group[i].temp, group[i].folder, group[i].name);
        close(group[i].fd);
    }
    staged = 0;
}

static void copy(int from, int to, const char *name, const struct stat *st, int replaces) {
    int source = openat(from, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0)
        return;
    struct staged *s = &group[staged];
    snprintf(s->temp, sizeof s->temp, ".~min%ld.tmp", copies++);
    s->fd = openat(to, s->temp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    for (off_t left = st->st_size; left > 0;) {
        ssize_t done = copy_file_range(source, NULL, s->fd, NULL, (size_t)left, 0);
        if (done <= 0)
            break;
        left -= done;
    }
    fchmod(s->fd, st->st_mode & 07777);
    const struct timespec times[2] = {st->st_atim, st->st_mtim};
    futimens(s->fd, times);
    close(source);
    s->folder = to;
    s->replaces = replaces;
    snprintf(s->name, sizeof s->name, "%s", name);
    if (++staged == GROUP)
        place();
}

static void walk(int from, int to) {
    DIR *folder = fdopendir(dup(from));
    for (struct dirent *e; (e = readdir(folder));) {
        if (e->d_name[0] == '.')
            continue;
        struct stat a, b;
        if (fstatat(from, e->d_name, &a, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const int there = fstatat(to, e->d_name, &b, AT_SYMLINK_NOFOLLOW) == 0;
        if (S_ISDIR(a.st_mode)) {
            if (!there)
                mkdirat(to, e->d_name, 0755);
            int inner_from = openat(from, e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int inner_to = openat(to, e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            walk(inner_from, inner_to);
            place();
            close(inner_from);
            close(inner_to);
        } else if (S_ISREG(a.st_mode) && (!there || a.st_mtim.tv_sec > b.st_mtim.tv_sec)) {
            copy(from, to, e->d_name, &a, there);
        }
    }
    closedir(folder);
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: minimal_sync DIR1 DIR2\n");
        return 2;
    }
    mkdir(argv[2], 0755);
    int one = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int two = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (one < 0 || two < 0) {
        perror("open");
        return 1;
    }
    walk(one, two);
    place();
    walk(two, one);
    place();
    syncfs(two);
    return 0;
}
