Automatic
True







