#pragma once
// The export screen's logic ("Exportação de caixas para o PEMU Norvale"): the shift export files
// of one movement date found in the shared folder, each with its register and responsible, and
// the marked ones copied to another folder (a removable disk or a network folder), optionally
// packed into CAIXAS_<date>.ZIP there. The last destination is kept in DATA/EXCAIXA.PEMU.
// On a floppy drive the archive is made away from the disk and spread over as many disks as it
// needs (volumes_exportacao.h).
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

struct ArquivoCaixaCopia {
    QString arquivo;           // full path in the shared folder
    QString caixa, responsavel;
    QString tamanho;           // kilobytes with thousands dots, two decimals and "Kb"
    int64_t bytes = 0;
    bool marcado = true;
};

// A step of the copy, for the screen's progress: the file being copied (position of total,
// with its register and responsible), the packing, or the disk volume just written.
struct EtapaCopia {
    enum class Tipo { Arquivo, Compactacao, Volume };
    Tipo tipo = Tipo::Arquivo;
    int posicao = 0, total = 0;
    QString caixa, responsavel;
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
    // Told each step of the copy while it runs.
    std::function<void(const EtapaCopia&)> aoAvancar;

    // The archive's name: CAIXAS_ and the movement date with dashes.
    QString NomeArquivoZip() const;

private:
    bool aguardeDestino(QString& destino);
    void avance(const EtapaCopia& etapa) const;
    bool compacte(const QList<QString>& copiados, const QString& pasta);
    bool graveEmVolumes(const QList<QString>& copiados, const QString& preparo, const QString& destino);
};
