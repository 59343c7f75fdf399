#!/usr/bin/env python3
"""Differential test of kelp: random programs from gen.py, compiled with kd
under several levels and options, run on ksim, output compared with the
output the generator computed.

    run.py --bindir build/bin --seeds 1:200                 # every configuration
    run.py --bindir build/bin --seeds 1:50 --configs O0,O2  # a few of them
    run.py --bindir build/bin --seeds 1:20 --host-check     # generator against gcc

A mismatch writes the program, the expected and actual output and the
assembly (kd -S) to --faildir/SEED-CONFIG/, and with --reduce a reduced
program (reduced.c, reduced.expected, reduced.actual) beside them.
Exit status 0 when every run matched.
"""
import argparse
import concurrent.futures
import copy
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen  # noqa: E402

CONFIGS = {
    'O0': ['-O0'],
    'O1': ['-O1'],
    'O2': ['-O2'],
    'O0-tiny': ['-O0', '-mtiny'],
    'O2-tiny': ['-O2', '-mtiny'],
    'O1-huge': ['-O1', '-mhuge'],
    'O2-huge': ['-O2', '-mhuge'],
    'O0-sc': ['-O0', '-sc'],
    'O2-sc': ['-O2', '-sc'],
    'O4': ['-O4'],
    'O4-tiny-sc': ['-O4', '-mtiny', '-sc'],
}


class Runner:
    def __init__(self, args):
        self.bindir = os.path.abspath(args.bindir)
        self.max_cycles = args.max_cycles
        self.timeout = args.timeout

    def compile(self, src, opts, out, extra=()):
        cmd = [os.path.join(self.bindir, 'kd'), '-quiet'] + list(opts) + list(extra) + [src, '-o', out]
        try:
            p = subprocess.run(cmd, capture_output=True, text=True, timeout=self.timeout)
        except subprocess.TimeoutExpired:
            return 'compiler timeout'
        if p.returncode != 0:
            return 'compile status %d: %s' % (p.returncode, (p.stderr + p.stdout).strip()[-2000:])
        return None

    def outcome(self, text, opts):
        """(kind, actual output): kind None when the output is as expected."""
        with tempfile.TemporaryDirectory(prefix='kdiff') as tmp:
            src = os.path.join(tmp, 'p.c')
            img = os.path.join(tmp, 'p.img')
            with open(src, 'w') as f:
                f.write(text)
            err = self.compile(src, opts, img)
            if err:
                return compile_kind(err), err
            cmd = [os.path.join(self.bindir, 'ksim'), '--max-cycles', str(self.max_cycles), img]
            if '-snes-muldiv' in opts:
                cmd.insert(1, '--snes-math')
            try:
                p = subprocess.run(cmd, capture_output=True, timeout=self.timeout)
            except subprocess.TimeoutExpired:
                return 'sim-timeout', ''
            out = p.stdout.decode('latin-1')
            if p.returncode != 0:
                return 'status %d' % p.returncode, out + p.stderr.decode('latin-1')
            return None, out

    def check(self, prog, expected, opts):
        text = gen.Emitter(prog).program()
        kind, actual = self.outcome(text, opts)
        want = ''.join(line + '\n' for line in expected)
        if kind is None and actual != want:
            kind = 'wrong'
        return kind, text, want, actual

    def assembly(self, text, opts):
        with tempfile.TemporaryDirectory(prefix='kdiff') as tmp:
            src = os.path.join(tmp, 'p.c')
            asm = os.path.join(tmp, 'p.asm')
            with open(src, 'w') as f:
                f.write(text)
            err = self.compile(src, opts, asm, ['-S'])
            if err:
                return '; ' + err + '\n'
            with open(asm) as f:
                return f.read()


# ---------------------------------------------------------------- reduction


def stmt_lists(prog):
    """Every statement list of the program, in a fixed order."""
    out = []

    def walk(ss):
        out.append(ss)
        for s in ss:
            for sub in inner_lists(s):
                walk(sub)
    walk(prog.main_body)
    for f in prog.funcs:
        walk(f.body)
    return out


def inner_lists(s):
    if isinstance(s, gen.If):
        return [s.then, s.els]
    if isinstance(s, (gen.For, gen.While)):
        return [s.body]
    if isinstance(s, gen.Switch):
        return [b for _, b, _ in s.cases] + ([s.default] if s.default is not None else [])
    return []


def expr_slots(prog):
    """(holder, attribute or index) of every expression, in a fixed order."""
    slots = []

    def node(holder, key):
        n = holder[key] if isinstance(key, int) else getattr(holder, key)
        if n is None or isinstance(n, tuple):
            return
        slots.append((holder, key))
        for attr in ('a', 'b', 'c', 'e', 'idx'):
            if hasattr(n, attr) and isinstance(getattr(n, attr), gen.Node):
                node(n, attr)
        if isinstance(n, (gen.Read, gen.Assign, gen.IncDec)) and isinstance(n.lv, gen.LIndex):
            node(n.lv, 'idx')
        if isinstance(n, gen.Call):
            for k in range(len(n.args)):
                node(n.args, k)

    for ss in stmt_lists(prog):
        for s in ss:
            for attr in ('e', 'c'):
                if hasattr(s, attr):
                    node(s, attr)
    return slots


def get(holder, key):
    return holder[key] if isinstance(key, int) else getattr(holder, key)


def put(holder, key, v):
    if isinstance(key, int):
        holder[key] = v
    else:
        setattr(holder, key, v)


def replacements(n):
    """Simpler expressions that may stand for n."""
    out = []
    if isinstance(n, gen.Const):
        if n.v not in (0, 1):
            out.append(gen.Const(0, n.t))
        return out
    if isinstance(n, gen.Assign):
        out.append(n.e)
        out.append(gen.Read(n.lv))
    elif isinstance(n, gen.IncDec):
        out.append(gen.Read(n.lv))
    elif isinstance(n, gen.Call):
        if n.fn.ret is None:
            return out
        out.extend(a for a in n.args if not isinstance(a, tuple))
    elif isinstance(n, gen.Read):
        pass
    else:
        out.extend(c for c in (getattr(n, 'a', None), getattr(n, 'b', None), getattr(n, 'c', None))
                   if isinstance(c, gen.Node))
    if n.t is not None:
        out.append(gen.Const(0, n.t))
        out.append(gen.Const(1, n.t))
    return out


def candidates(prog):
    """Names of the reduction steps that exist for this program, biggest first."""
    out = []
    for k in range(len(prog.funcs)):
        out.append(('func', k))
    for k, o in enumerate(prog.globals + prog.main_locals):
        out.append(('obj', k))
    for li, ss in enumerate(stmt_lists(prog)):
        for si in range(len(ss)):
            out.append(('del', li, si))
    for li, ss in enumerate(stmt_lists(prog)):
        for si, s in enumerate(ss):
            if inner_lists(s):
                out.append(('flatten', li, si))
    for k, f in enumerate(prog.funcs):
        for j in range(len(f.locals)):
            out.append(('flocal', k, j))
    for k, o in enumerate(prog.globals + prog.main_locals):
        if not getattr(o, 'nodump', False) and gen.object_cells(o):
            out.append(('nodump', k))
    for k, slot in enumerate(expr_slots(prog)):
        for r in range(len(replacements(get(*slot)))):
            out.append(('expr', k, r))
    return out


def referenced(prog):
    """Objects and functions the program's code names."""
    objs, funcs = set(), set()

    def lv(x):
        objs.add(x.obj)
        o = x.obj
        while o.kind == 'ptr':
            o = o.target
            objs.add(o)

    for holder, key in expr_slots(prog):
        n = get(holder, key)
        if isinstance(n, (gen.Read, gen.Assign, gen.IncDec)):
            lv(n.lv)
        if isinstance(n, gen.Call):
            funcs.add(n.fn)
            for a in n.args:
                if isinstance(a, tuple):
                    objs.add(a[1])
    for ss in stmt_lists(prog):
        for s in ss:
            if isinstance(s, (gen.For, gen.While)):
                objs.add(s.var)
    for o in prog.globals + prog.main_locals:
        if o.kind == 'ptr':
            objs.add(o.target)
    return objs, funcs


def apply(prog, cand):
    """prog with one reduction step, or None when the step does not apply."""
    p = copy.deepcopy(prog)
    kind = cand[0]
    if kind in ('del', 'flatten'):
        ss = stmt_lists(p)[cand[1]]
        s = ss[cand[2]]
        if kind == 'del':
            if isinstance(s, gen.Ret) and s is ss[-1] and ss is not p.main_body:
                return None
            del ss[cand[2]]
        else:
            ss[cand[2]:cand[2] + 1] = [x for sub in inner_lists(s) for x in sub]
    elif kind == 'func':
        f = p.funcs[cand[1]]
        if f in referenced(p)[1]:
            return None
        del p.funcs[cand[1]]
    elif kind == 'flocal':
        f = p.funcs[cand[1]]
        o = f.locals[cand[2]]
        if o in referenced(p)[0]:
            return None
        del f.locals[cand[2]]
    elif kind in ('obj', 'nodump'):
        allobjs = p.globals + p.main_locals
        o = allobjs[cand[1]]
        if kind == 'nodump':
            if getattr(o, 'nodump', False):
                return None
            o.nodump = True
        else:
            used = referenced(p)[0]
            if o in used or any(o in (f.params + f.locals) for f in p.funcs):
                return None
            if any(id(o) == id(x) for f in p.funcs for x in f.params + f.locals):
                return None
            if o in p.globals:
                p.globals.remove(o)
            else:
                p.main_locals.remove(o)
    else:
        slots = expr_slots(p)
        if cand[1] >= len(slots):
            return None
        holder, key = slots[cand[1]]
        reps = replacements(get(holder, key))
        if cand[2] >= len(reps):
            return None
        put(holder, key, reps[cand[2]])
    return p


def reduce(runner, prog, opts, kind, seed, budget_s):
    """Greedy reduction while the failure of the same kind stays."""
    start = time.time()
    best = prog
    best_result = None
    progress = True
    while progress and time.time() - start < budget_s:
        progress = False
        k = 0
        while time.time() - start < budget_s:
            cands = candidates(best)
            if k >= len(cands):
                break
            cand = apply(best, cands[k])
            if cand is None:
                k += 1
                continue
            try:
                expected = gen.finalize(cand, seed)
            except (RuntimeError, RecursionError):
                k += 1
                continue
            result = runner.check(cand, expected, opts)
            if same_kind(result[0], kind):
                best, best_result, progress = cand, result, True
            else:
                k += 1
    if best_result is None:
        best_result = runner.check(best, gen.finalize(best, seed), opts)
    return best_result


def compile_kind(err):
    """A compiler failure named by its first message, without the source position."""
    msgs = re.findall(r'error \d+ in line \d+ of "[^"]*": (.*)', err)
    if not msgs:
        msgs = ['kas: ' + m for m in re.findall(r'\.asm:\d+: (.*)', err)]
    return 'compile: ' + (msgs[0] if msgs else err.split('\n')[0])


def signature(kind):
    return kind if kind.startswith('compile') else kind.split(':')[0]


def same_kind(a, b):
    if a is None or b is None:
        return False
    return signature(a) == signature(b)


# ---------------------------------------------------------------- driver


def run_seed(args, seed):
    """Failures of one seed: [(config, kind)]."""
    gen.AVOID.update(a for a in args.avoid.split(',') if a)
    runner = Runner(args)
    prog, expected = gen.generate(seed, args.size)
    fails = []
    for name in args.configs:
        opts = CONFIGS[name]
        kind, text, want, actual = runner.check(prog, expected, opts)
        if kind is None:
            continue
        fails.append((name, signature(kind)[:200]))
        d = os.path.join(args.faildir, '%d-%s' % (seed, name))
        os.makedirs(d, exist_ok=True)
        write(d, 'prog.c', text)
        write(d, 'expected', want)
        write(d, 'actual', actual)
        write(d, 'kind', kind + '\n')
        write(d, 'options', ' '.join(opts) + '\n')
        write(d, 'prog.asm', runner.assembly(text, opts))
        if args.reduce:
            rkind, rtext, rwant, ractual = reduce(runner, prog, opts, kind, seed, args.reduce_time)
            write(d, 'reduced.c', rtext)
            write(d, 'reduced.expected', rwant)
            write(d, 'reduced.actual', ractual)
            write(d, 'reduced.asm', runner.assembly(rtext, opts))
        if args.first_only:
            break
    return fails


def host_seed(args, seed):
    """Compiles the host variant with gcc and compares with the interpreter."""
    gen.AVOID.update(a for a in args.avoid.split(',') if a)
    prog, expected = gen.generate(seed, args.size)
    with tempfile.TemporaryDirectory(prefix='kdiffh') as tmp:
        src = os.path.join(tmp, 'h.c')
        exe = os.path.join(tmp, 'h')
        write(tmp, 'h.c', gen.Emitter(prog, True).program())
        p = subprocess.run([args.host_cc, '-w', '-O1', '-fsanitize=undefined', '-fno-sanitize-recover=all',
                            '-o', exe, src], capture_output=True, text=True)
        if p.returncode != 0:
            return [('host', 'host compile: ' + p.stderr[-300:])]
        p = subprocess.run([exe], capture_output=True, text=True, timeout=30)
        want = ''.join(line + '\n' for line in expected)
        if p.returncode != 0 or p.stdout != want:
            d = os.path.join(args.faildir, '%d-host' % seed)
            os.makedirs(d, exist_ok=True)
            shutil.copy(src, os.path.join(d, 'host.c'))
            write(d, 'expected', want)
            write(d, 'actual', p.stdout + p.stderr)
            return [('host', 'mismatch status %d' % p.returncode)]
    return []


def warm_up(args):
    """kd builds the runtime of a configuration on first use: do that once per
    configuration before the parallel runs share the cache."""
    runner = Runner(args)
    text = 'int main(void) { return 0; }\n'
    for name in args.configs:
        runner.outcome(text, CONFIGS[name])


def write(d, name, text):
    with open(os.path.join(d, name), 'w') as f:
        f.write(text)


def parse_seeds(text):
    """'1:20,25,30:40' -> the seeds, ranges inclusive."""
    seeds = []
    for part in text.split(','):
        a, _, b = part.partition(':')
        seeds.extend(range(int(a), int(b or a) + 1))
    return seeds


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--bindir', required=True)
    ap.add_argument('--seeds', default='1:20', help='FIRST:LAST[,FIRST:LAST...], inclusive')
    ap.add_argument('--configs', default=','.join(CONFIGS), help='comma list of ' + ','.join(CONFIGS))
    ap.add_argument('--size', type=float, default=1.0)
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 4)
    ap.add_argument('--faildir', default=os.path.join(tempfile.gettempdir(), 'kelp-diff-failures'))
    ap.add_argument('--reduce', action='store_true')
    ap.add_argument('--reduce-time', type=float, default=120)
    ap.add_argument('--first-only', action='store_true', help='stop a seed at its first failing configuration')
    ap.add_argument('--max-cycles', type=int, default=20000000)
    ap.add_argument('--timeout', type=float, default=60)
    ap.add_argument('--avoid', default='', help='comma list of constructs to leave out (gen.AVOID)')
    ap.add_argument('--host-check', action='store_true')
    ap.add_argument('--host-cc', default='gcc')
    args = ap.parse_args()
    args.configs = [c for c in args.configs.split(',') if c]
    for c in args.configs:
        if c not in CONFIGS:
            ap.error('unknown configuration ' + c)
    args.faildir = os.path.abspath(args.faildir)
    gen.AVOID.update(a for a in args.avoid.split(',') if a)
    work = host_seed if args.host_check else run_seed
    if not args.host_check:
        warm_up(args)
    seeds = list(parse_seeds(args.seeds))
    total = 0
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        futs = {pool.submit(work, args, s): s for s in seeds}
        for fut in concurrent.futures.as_completed(futs):
            s = futs[fut]
            try:
                fails = fut.result()
            except Exception as e:  # a generator fault is a failure of the run too
                fails = [('generator', repr(e))]
            for name, kind in fails:
                total += 1
                print('seed %d %s: %s' % (s, name, kind), flush=True)
    print('%d programs, %d failures' % (len(seeds), total))
    return 1 if total else 0


if __name__ == '__main__':
    sys.exit(main())
