// pdv-estacao-grande FOLDER [FRACTION]: makes the large station of that fraction of the full sizes
// in the folder (the benches' folder of that fraction when FOLDER is "-"), or finds the one made
// there, and prints what it holds and how long each step took.
#include "estacao/estacao_grande.h"

#include "common/operador.h"

#include <QApplication>

#include <cstdio>

namespace {

class OperadorSemTela final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador&) override { return {mrOk, {}}; }
    int exibaModal(QDialog&, const QString&) override { return mrOk; }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: pdv-estacao-grande PASTA|- [FRACAO]\n");
        return 2;
    }
    TamanhosEstacaoGrande t;
    if (argc > 2) t.fracao = QString::fromLocal8Bit(argv[2]).toDouble();
    if (!(t.fracao > 0 && t.fracao <= 1)) {
        std::fprintf(stderr, "fração inválida: %s\n", argv[2]);
        return 2;
    }
    const QString pasta = QString::fromLocal8Bit(argv[1]) == QLatin1String("-") ? PastaEstacaoGrande(t.fracao)
                                                                              : QString::fromLocal8Bit(argv[1]);
    OperadorSemTela operador;
    instaleOperador(&operador);
    ResumoEstacaoGrande r;
    QString falha;
    const bool ok = CrieEstacaoGrande(pasta, t, r, falha);
    instaleOperador(nullptr);
    if (!ok) {
        std::fprintf(stderr, "estação não criada: %s\n", falha.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s: %s\n%d cupons, %d itens, %d abastecimentos, %d produtos, %d clientes; turno aberto %d\n",
                pasta.toLocal8Bit().constData(), r.tamanhos.toLocal8Bit().constData(), r.cupons, r.itens,
                r.abastecimentos, r.produtos, r.clientes, r.turnoAberto);
    for (const QString& l : r.tempos) std::printf("  %s\n", l.toLocal8Bit().constData());
    return 0;
}
