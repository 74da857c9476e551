# quortel-export and quortel-import.
