# fish completion for zorvik-convert: its options, the class names after
# --list and --names, and the catalogue's unit names for FROM and TO, asked
# of the program being completed. fish quotes names with blanks itself.

function __zorvik_convert_classes
    set -l program (commandline -opc)[1]
    command $program --list 2>/dev/null
end

function __zorvik_convert_units
    set -l program (commandline -opc)[1]
    command $program --names 2>/dev/null | string replace -r '\t.*' ''
end

complete -c zorvik-convert -f
complete -c zorvik-convert -l catalogue -d "Convert with the window's catalogue, giving its digits"
complete -c zorvik-convert -s e -l exponent -d 'Show numbers in exponent form'
complete -c zorvik-convert -s d -l digits -x -d 'Show N significant digits (1 to 17)'
complete -c zorvik-convert -l decimals -x -d 'Show N digits after the decimal mark (0 to 30)'
complete -c zorvik-convert -l factor -d 'Print the factor from FROM to TO'
complete -c zorvik-convert -l list -x -a '(__zorvik_convert_classes)' -d 'List the classes, or the units of CLASS'
complete -c zorvik-convert -l names -x -a '(__zorvik_convert_classes)' -d 'List units with their other names'
complete -c zorvik-convert -l decimal-mark -x -d 'Read and write numbers with this decimal mark'
complete -c zorvik-convert -s h -l help -d 'Display the help and exit'
complete -c zorvik-convert -s V -l version -d 'Output version information and exit'
complete -c zorvik-convert -n 'not string match -q -- "-*" (commandline -ct)' -a '(__zorvik_convert_units)'
