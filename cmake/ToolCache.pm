# A result cache for the Qt build tools that ccache does not serve (moc and the QML compiler),
# shared by every clone and by the plain and sanitized builds. A fresh clone ran moc over the app
# library's 400 headers (about 350 s of CPU, each header with all of Qt's) and the QML compiler
# over its 460 views (about 300 s) in each of its two builds, and only then found every compile in
# ccache.
#
# Each output file has a slot, named after everything that decides what the tool writes except
# the files it reads: the tool itself, the arguments (the clone's folders written as placeholders)
# and the build folder's place relative to the sources. The slot keeps the files the tool read
# with their digests (the contents for the project's own files, size and time for the system's),
# and the files it wrote. A run whose read files all still match is given the stored files; any
# other runs the tool and refills the slot. Every file a tool wrote names the clone's folders
# only through the placeholders, so a stored result fits any clone.
#
# TILLORA_TOOL_CACHE names the cache folder (default ~/.cache/tillora-build-tools); set it to
# "off" to run the tools every time.
package ToolCache;

use strict;
use warnings;
use Digest::SHA qw(sha1_hex);
use File::Path qw(make_path);
use File::Spec;
use Time::HiRes ();

sub new {
    my ($class, %args) = @_;
    my $self = bless {%args}, $class;
    my $dir = $ENV{TILLORA_TOOL_CACHE};
    if (!defined $dir || $dir eq '') {
        my $home = $ENV{XDG_CACHE_HOME} || (($ENV{HOME} // '') ne '' ? "$ENV{HOME}/.cache" : '');
        $dir = $home ne '' ? "$home/tillora-build-tools" : 'off';
    }
    $self->{dir} = $dir eq 'off' ? undef : $dir;
    # The build folder first: it usually sits inside the source folder.
    $self->{roots} = [[$self->{build}, '@TILLORA_BUILD@'], [$self->{source}, '@TILLORA_SOURCE@']];
    return $self;
}

sub enabled { return defined $_[0]{dir} }

sub normalize {
    my ($self, $text) = @_;
    for my $root (@{$self->{roots}}) {
        my ($path, $mark) = @$root;
        $text =~ s/\Q$path\E(?=\/|\b|$)/$mark/g;
    }
    return $text;
}

sub denormalize {
    my ($self, $text) = @_;
    for my $root (@{$self->{roots}}) {
        my ($path, $mark) = @$root;
        $text =~ s/\Q$mark\E/$path/g;
    }
    return $text;
}

sub ours {
    my ($self, $path) = @_;
    for my $root (@{$self->{roots}}) {
        return 1 if index($path, "$root->[0]/") == 0;
    }
    return 0;
}

sub read_file {
    my ($path) = @_;
    open(my $in, '<:raw', $path) or return undef;
    local $/;
    my $bytes = <$in>;
    close($in);
    return $bytes // '';
}

# The digest of a file the tool read: its contents for the project's own files (a fresh clone
# gives them new times), with the clone's folders as placeholders (the build writes them into the
# resource lists); its size and time for the system's (as ccache does for compilers).
sub file_digest {
    my ($self, $path) = @_;
    if ($self->ours($path)) {
        my $bytes = read_file($path);
        return defined $bytes ? sha1_hex($self->normalize($bytes)) : 'missing';
    }
    my @st = stat($path);
    return @st ? "$st[7]:$st[9]" : 'missing';
}

sub tool_identity {
    my ($self, $tool) = @_;
    my @st = stat($tool);
    my $script = read_file($0) // '';
    my @modules = map { read_file($_) // '' } grep { /ToolCache\.pm$/ } values %INC;
    return join("\n", $tool, @st ? "$st[7]:$st[9]" : 'missing',
        sha1_hex(map { $self->normalize($_) } $script, @modules));
}

# slot_path(key parts...): the slot for one output, from the parts that decide it.
sub slot_path {
    my ($self, @parts) = @_;
    my $rel = File::Spec->abs2rel($self->{source}, $self->{build});
    my $name = sha1_hex(join("\0", $rel, map { $self->normalize($_) } @parts));
    return "$self->{dir}/" . substr($name, 0, 2) . "/$name";
}

# lookup(slot, [outputs]): writes the stored outputs and answers true when every file read at
# the stored run still has its digest.
sub lookup {
    my ($self, $slot, $outputs) = @_;
    my $bytes = read_file($slot);
    return 0 unless defined $bytes && $bytes =~ s/\Atillora-tool-cache 1\n//;
    my (@reads, %files);
    while ($bytes =~ s/\Aread (\S+) ([^\n]+)\n//) {
        push @reads, [$1, $self->denormalize($2)];
    }
    while ($bytes =~ s/\Afile (\d+) ([^\n]+)\n//) {
        my ($length, $name) = ($1, $2);
        return 0 if length($bytes) < $length;
        $files{$name} = substr($bytes, 0, $length, '');
    }
    return 0 if $bytes ne '' || !@reads;
    for my $read (@reads) {
        return 0 if $self->file_digest($read->[1]) ne $read->[0];
    }
    for my $output (@$outputs) {
        return 0 unless exists $files{$self->normalize($output)};
    }
    for my $output (@$outputs) {
        write_file($output, $self->denormalize($files{$self->normalize($output)})) or return 0;
    }
    # Marks the slot as used, for prune().
    utime(undef, undef, $slot);
    return 1;
}

# Slots not used for this many days are removed now and then (a slot is named after the tool's
# arguments, so a changed include path leaves the old ones behind).
our $KEEP_DAYS = 30;

sub prune {
    my ($self) = @_;
    my $oldest = time() - $KEEP_DAYS * 86400;
    opendir(my $top, $self->{dir}) or return;
    for my $folder (grep { /^[0-9a-f]{2}$/ } readdir($top)) {
        opendir(my $in, "$self->{dir}/$folder") or next;
        for my $name (grep { /^[0-9a-f]{40}$/ } readdir($in)) {
            my @st = stat("$self->{dir}/$folder/$name");
            unlink("$self->{dir}/$folder/$name") if @st && $st[9] < $oldest;
        }
        closedir($in);
    }
    closedir($top);
}

# now(): the time to hand store() as the run's start.
sub now { return Time::HiRes::time() }

# store(slot, [files read], [outputs], started): keeps this run's result. A project file changed
# since the run started (an edit during the build) may not be what the tool read, so such a run
# is not kept. A run that cannot be stored is only a miss for the next one.
sub store {
    my ($self, $slot, $reads, $outputs, $started) = @_;
    my $record = "tillora-tool-cache 1\n";
    my %seen;
    for my $path (grep { !$seen{$_}++ } @$reads) {
        if ($self->ours($path)) {
            my @st = Time::HiRes::stat($path);
            return if @st && $st[9] >= $started;
        }
        $record .= 'read ' . $self->file_digest($path) . ' ' . $self->normalize($path) . "\n";
    }
    for my $output (@$outputs) {
        my $bytes = read_file($output);
        return unless defined $bytes;
        $bytes = $self->normalize($bytes);
        $record .= 'file ' . length($bytes) . ' ' . $self->normalize($output) . "\n" . $bytes;
    }
    my ($folder) = $slot =~ m{^(.*)/[^/]+$};
    eval { make_path($folder) };
    write_file($slot, $record);
    # About once in 500 stores: a cold build stores about 700 results.
    $self->prune() if rand(500) < 1;
}

sub write_file {
    my ($path, $bytes) = @_;
    my $temporary = "$path.$$.tmp";
    open(my $out, '>:raw', $temporary) or return 0;
    print $out $bytes;
    if (!close($out) || !rename($temporary, $path)) {
        unlink($temporary);
        return 0;
    }
    return 1;
}

1;
