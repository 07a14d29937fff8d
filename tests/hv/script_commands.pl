#!/usr/bin/env perl
# Prints, one a line, the outside commands that bash scripts run: commands in command position, in command and
# process substitutions, through arrays used as commands, given as compilers or launchers (CC=, CXX=,
# *_COMPILER*=), and the compilers that CMake toolchain files set. Bash itself parses each script first
# (declare -f of the whole script as one function), so comments are gone and every command stands in a
# uniform layout.
use strict;
use warnings;

my %commands;
my %arrays;    # name => [first element of each assignment, '' for an empty one]
my %functions;

my %skip = map { $_ => 1 } qw(
    fi done esac for case function local declare typeset export readonly return exit shift set trap source . eval
    cd pwd echo printf read wait kill true false test [ break continue unset mapfile readarray getopts type hash
    ulimit umask : let shopt { } ;; in select builtin __TEST__ __SUBST__);
my %prefix = map { $_ => 1 } qw(if then else elif do while until ! time);

sub normalise {
    my ($file) = @_;
    open(my $in, '-|', 'bash', '-c', 'eval "script_body() {
$(cat "$1")
}" && declare -f script_body', '_', $file) or die "cannot run bash: $!";
    local $/;
    my $text = <$in>;
    close($in) or die "bash could not parse $file\n";
    return $text;
}

# The end of a quoted or parenthesised run starting at $i (just past its opener).
sub close_of {
    my ($text, $i, $closer) = @_;
    my $depth = 1;
    my $n = length($text);
    while ($i < $n) {
        my $c = substr($text, $i, 1);
        if ($c eq '\\') { $i += 2; next; }
        if ($closer eq '"') {
            return $i + 1 if $c eq '"';
            if (substr($text, $i, 2) eq '$(') { $i = close_of($text, $i + 2, ')'); next; }
            $i++;
            next;
        }
        if ($c eq "'") { my $j = index($text, "'", $i + 1); $i = ($j < 0 ? $n : $j + 1); next; }
        if ($c eq '"') { $i = close_of($text, $i + 1, '"'); next; }
        if ($c eq '(') { $depth++; }
        elsif ($c eq ')') { $depth--; return $i + 1 if $depth == 0; }
        $i++;
    }
    return $n;
}

# Replaces each $( ), <( ) and $(( )) with a placeholder word, returning the inner scripts.
sub lift_substitutions {
    my ($text) = @_;
    my @inner;
    my $out = '';
    my $i = 0;
    my $n = length($text);
    my $quoted = 0;
    while ($i < $n) {
        my $c = substr($text, $i, 1);
        my $two = substr($text, $i, 2);
        if ($c eq '\\') { $out .= substr($text, $i, 2); $i += 2; next; }
        if ($c eq "'" && !$quoted) {
            my $j = index($text, "'", $i + 1);
            $j = $n - 1 if $j < 0;
            $out .= substr($text, $i, $j - $i + 1);
            $i = $j + 1;
            next;
        }
        if ($c eq '"') { $quoted = !$quoted; $out .= $c; $i++; next; }
        if (substr($text, $i, 3) eq '$((') {
            $i = close_of($text, $i + 2, ')');
            $i++ if substr($text, $i, 1) eq ')';
            $out .= '__SUBST__';
            next;
        }
        if ($two eq '$(' || (!$quoted && ($two eq '<(' || $two eq '>('))) {
            my $end = close_of($text, $i + 2, ')');
            my $body = substr($text, $i + 2, $end - $i - 3);
            my ($lifted, @deeper) = lift_substitutions($body);
            push @inner, $lifted, @deeper;
            $out .= '__SUBST__';
            $i = $end;
            next;
        }
        $out .= $c;
        $i++;
    }
    return ($out, @inner);
}

sub strip_heredocs {
    my ($text) = @_;
    my @out;
    my $end;
    for my $line (split /\n/, $text) {
        if (defined $end) {
            undef $end if $line =~ /^\s*\Q$end\E$/;
            next;
        }
        $end = $1 if $line =~ /<<-?\s*["']?(\w+)["']?/;
        push @out, $line;
    }
    return join("\n", @out);
}

sub words {
    my ($text) = @_;
    my @words;
    while ($text =~ /\G\s*((?:[^\s'"\\]|\\.|'[^']*'|"(?:[^"\\]|\\.)*")+)/gc) {
        push @words, $1;
    }
    return @words;
}

sub unquote {
    my ($word) = @_;
    $word =~ s/^'(.*)'$/$1/s or $word =~ s/^"(.*)"$/$1/s;
    return $word;
}

sub note_compilers {
    my ($word) = @_;
    if (unquote($word) =~ /^(?:-D)?(?:CC|CXX|\w*COMPILER\w*)=([\w+.\/-]+)$/) {
        $commands{$1} = 1;
    }
}

# Splits a script into simple commands at unquoted separators; array literals are taken apart on the way.
sub segments {
    my ($text) = @_;
    my @segments;
    my $current = '';
    my $i = 0;
    my $n = length($text);
    while ($i < $n) {
        my $c = substr($text, $i, 1);
        if ($c eq '\\') { $current .= substr($text, $i, 2); $i += 2; next; }
        if ($c eq "'" || $c eq '"') {
            my $end = $c eq '"' ? close_of($text, $i + 1, '"') : index($text, "'", $i + 1) + 1;
            $end = $n if $end <= 0;
            $current .= substr($text, $i, $end - $i);
            $i = $end;
            next;
        }
        if ($c eq '(' && $current =~ /(\w+)(\+?)=$/) {
            my ($name, $append) = ($1, $2);
            my $end = close_of($text, $i + 1, ')');
            my @elements = words(substr($text, $i + 1, $end - $i - 2));
            note_compilers($_) for @elements;
            push @{$arrays{$name}}, @elements ? unquote($elements[0]) : '' unless $append;
            $current .= '__ARRAY__';
            $i = $end;
            next;
        }
        my $redirect = $c eq '&' && ($current =~ /[<>]$/ || substr($text, $i + 1, 1) eq '>');
        if ($c =~ /[;&|()\n]/ && !$redirect) {
            push @segments, $current;
            $current = '';
            $i++;
            next;
        }
        $current .= $c;
        $i++;
    }
    push @segments, $current;
    return @segments;
}

sub command_of {
    my (@words) = @_;
    while (@words) {
        my $word = shift @words;
        my $plain = unquote($word);
        if ($word =~ /^(\d+|\{\w+\})?(>>?|<<?)(&\d+|&-)?$/) {
            shift @words unless defined $3;
            next;
        }
        next if $word =~ /^\w+(\[.*\])?\+?=/;
        next if $prefix{$word};
        if ($word eq 'exec') { next; }
        if ($word eq 'command') {
            return if @words && $words[0] =~ /^-[vV]$/;
            next;
        }
        return if $skip{$word} || $functions{$word};
        if ($plain =~ /^\$\{(\w+)\[[@*]\]\}$/) {
            my $firsts = $arrays{$1} or return;
            my $may_be_empty = 0;
            for my $first (@$firsts) {
                if ($first eq '') { $may_be_empty = 1; }
                elsif ($first !~ /^[\$-]/) { $commands{$first} = 1; }
            }
            return unless $may_be_empty;
            next;
        }
        return if $plain =~ /^[\$.]/ || $plain =~ /^__/;
        return if $plain =~ m{/} && $plain !~ m{^/};
        $commands{$plain} = 1;
        return;
    }
}

sub scan_script {
    my ($text) = @_;
    $text = strip_heredocs($text);
    my ($outer, @inner) = lift_substitutions($text);
    for my $script ($outer, @inner) {
        $functions{$1} = 1 while $script =~ /^\s*(?:function\s+)?([\w-]+)\s*\(\)/mg;
    }
    for my $script ($outer, @inner) {
        my @lines;
        for my $line (split /\n/, $script) {
            # Case patterns stand alone on a line that ends in ')'.
            next if $line =~ /^[^()]*\)\s*$/ && $line !~ /__SUBST__/;
            $line =~ s/\[\[.*?\]\]/__TEST__/g;
            push @lines, $line;
        }
        for my $segment (segments(join("\n", @lines))) {
            my @words = words($segment);
            note_compilers($_) for @words;
            command_of(@words);
        }
    }
}

for my $file (@ARGV) {
    if ($file =~ /\.cmake$/) {
        open(my $in, '<', $file) or die "cannot read $file: $!";
        while (<$in>) {
            $commands{$1} = 1 if /^\s*set\s*\(\s*CMAKE_\w+_COMPILER\s+([^\s)\$]+)\s*\)/;
        }
        next;
    }
    scan_script(normalise($file));
}
# Function definitions of later files are known only once all files are read.
delete $commands{$_} for keys %functions;
print "$_\n" for sort keys %commands;
