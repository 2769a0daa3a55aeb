#pragma once
// The export screen's logic ("Exportação de caixas para o PEMU Norvale"): the shift export files
// of one movement date found in the shared folder, each with its register and responsible, and
// the marked ones copied to another folder (a removable disk or a network folder), optionally
// packed into CAIXAS_<date>.ZIP there. The last destination is kept in DATA/EXCAIXA.PEMU.
#include <QList>
#include <QString>

#include <cstdint>

struct ArquivoCaixaCopia {
    QString arquivo;           // full path in the shared folder
    QString caixa, responsavel;
    QString tamanho;           // kilobytes with thousands dots, two decimals and "Kb"
    int64_t bytes = 0;
    bool marcado = true;
};

class CopiaCaixas {
public:
    QString Data, Destino;
    bool Compactar = false;
    QList<ArquivoCaixaCopia> arquivos;  // sorted by register's description

    // The screen shown: the last destination and today.
    void Inicie();
    // Enter in the date: false (after telling the operator) for a date that is not one or
    // without any file; true with the list.
    bool Procurar();
    // The marked files' size: kilobytes, megabytes above 1024 Kb.
    QString EspacoNecessario() const;
    // F4: the checks and waits of the destination, the copy and the archive; true when done
    // (the screen then closes), false when stopped.
    bool Exportar();
    // The file being copied, for the screen.
    int atual = -1;

private:
    bool aguardeDestino(QString& destino);
    void compacte(const QList<QString>& copiados, const QString& destino);
};
