/* Queues: a ring buffer indexed by free-running 8-bit counters drives a breadth-first
   search through a maze, and a binary min-heap drives Dijkstra's shortest paths over a
   weighted grid; the maze is printed with its shortest route. */
#include <stdint.h>

#include "print_helpers.h"

/* Two searches run one after the other from main. The maze search marks a cell as seen when it
   enters the ring, records the cell it was reached from, and later walks those records back from
   end to start to draw the route. The grid search keeps tentative distances in best and pushes a
   fresh heap entry on each improvement, so outdated entries are recognised and dropped when
   popped. Both number cells row by row in a uint8_t, which suits the 117 maze cells and the 64
   grid cells. */
#define ROWS 9
#define COLS 13

static const char maze[ROWS][COLS + 1] = {
    "#############",
    "#S..#.......#",
    "#.#.#.###.#.#",
    "#.#...#...#.#",
    "#.#####.###.#",
    "#...#...#...#",
    "###.#.###.#.#",
    "#.....#...#E#",
    "#############",
};

/* ring of 32 cells; head and tail wrap at 256 and are masked */
static uint8_t ring[32];
/* 256 is a multiple of 32, so the masked index runs on smoothly when a counter wraps from 255 to
   0. */
static uint8_t head, tail;

static void put(uint8_t v) { ring[tail++ & 31] = v; }
static uint8_t get(void) { return ring[head++ & 31]; }
/* The cast undoes promotion to int: with tail 2 and head 250 the difference is -248, which becomes
   the correct count 8. */
static int queued(void) { return (uint8_t)(tail - head); }

struct entry { uint16_t distance; uint8_t cell; };
static struct entry heap[128];
static int heap_size;

static void push(uint16_t distance, uint8_t cell)
{
    int i = heap_size++;
    /* Larger parents move down into the hole, and the new entry is stored once its place is known. */
    while (i > 0 && heap[(i - 1) / 2].distance > distance) {
        heap[i] = heap[(i - 1) / 2];
        i = (i - 1) / 2;
    }
    heap[i].distance = distance;
    heap[i].cell = cell;
}

static struct entry pop(void)
{
    /* The last entry is lifted out and re-inserted from the root; the caller must ensure the heap
       is not empty. */
    struct entry top = heap[0], last = heap[--heap_size];
    int i = 0;
    for (;;) {
        int child = 2 * i + 1;
        if (child >= heap_size)
            break;
        if (child + 1 < heap_size && heap[child + 1].distance < heap[child].distance)
            child++;
        if (heap[child].distance >= last.distance)
            break;
        heap[i] = heap[child];
        i = child;
    }
    heap[i] = last;
    return top;
}

int main(void)
{
    static const int8_t dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
    static uint8_t previous[ROWS * COLS], seen[ROWS * COLS];
    static uint16_t best[64];
    char picture[ROWS][COLS + 1];
    int r, c, d, steps = 0, max_queued = 0, pops = 0;
    uint8_t start = 0, end = 0, cell;

    for (r = 0; r < ROWS; r++)
        for (c = 0; c <= COLS; c++) {
            /* The loop runs to c == COLS so the terminating zero is copied too, which print_str
               needs. */
            picture[r][c] = maze[r][c];
            if (maze[r][c] == 'S')
                start = (uint8_t)(r * COLS + c);
            if (maze[r][c] == 'E')
                end = (uint8_t)(r * COLS + c);
        }
    for (d = 0; d < 300; d++) { /* run the counters around before use */
        put((uint8_t)d);
        get();
    }
    put(start);
    seen[start] = 1;
    while (queued() > 0) {
        cell = get();
        if (cell == end)
            break;
        for (d = 0; d < 4; d++) {
            /* No bounds test is needed because the outer wall keeps open cells off the edge. */
            uint8_t next = (uint8_t)(cell + dr[d] * COLS + dc[d]);
            if (maze[next / COLS][next % COLS] != '#' && !seen[next]) {
                seen[next] = 1;
                previous[next] = cell;
                put(next);
            }
        }
        if (queued() > max_queued)
            max_queued = queued();
    }
    /* Neither end is counted or overwritten, hence the steps + 1 printed as the number of moves. */
    for (cell = previous[end]; cell != start; cell = previous[cell]) {
        picture[cell / COLS][cell % COLS] = '*';
        steps++;
    }
    for (r = 0; r < ROWS; r++) {
        print_str(picture[r]);
        putchar('\n');
    }
    print_labelled("route length", steps + 1);
    print_labelled("most queued", max_queued);

    /* Dijkstra over an 8 x 8 grid whose step costs come from a formula */
    for (d = 0; d < 64; d++)
        best[d] = 0xFFFF;
    best[0] = 0;
    push(0, 0);
    while (heap_size > 0) {
        struct entry e = pop();
        pops++;
        /* A cheaper path was found after this entry was pushed, so its cell has been or will be
           handled by the better entry. */
        if (e.distance != best[e.cell])
            continue;
        for (d = 0; d < 4; d++) {
            int nr = e.cell / 8 + dr[d], nc = e.cell % 8 + dc[d];
            uint16_t cost, through;
            /* Unlike the maze, this grid has no wall, and without the test cell 7 would step right
               into cell 8 on the next row. */
            if (nr < 0 || nr >= 8 || nc < 0 || nc >= 8)
                continue;
            /* Entering a cell costs 1 to 10; row 0, column 1 gives 13 % 10 + 1 = 4. */
            cost = (uint16_t)((nr * 7 + nc * 13) % 10 + 1);
            through = (uint16_t)(e.distance + cost);
            if (through < best[nr * 8 + nc]) {
                best[nr * 8 + nc] = through;
                push(through, (uint8_t)(nr * 8 + nc));
            }
        }
    }
    print_labelled("corner distance", best[63]);
    print_labelled("middle distance", best[4 * 8 + 3]);
    print_labelled("heap pops", pops);
    return 0;
}
