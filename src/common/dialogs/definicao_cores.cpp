#include "common/dialogs/definicao_cores.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"

namespace {

AplicacaoCoresTema& aplicacao() {
    static AplicacaoCoresTema f;
    return f;
}

}  // namespace

CoresTema DefinirCoresTema(int esquema) {
    // logo bar, side bars, bottom bar, background and fields, lists, status area, info area
    switch (esquema) {
    case 1: return {{0, 122, 61}, {0, 84, 166}, {0, 122, 61}, {10, 40, 72}, {6, 26, 48}, {4, 20, 38}, {0, 84, 166}};
    case 2: return {{221, 29, 33}, {255, 200, 0}, {221, 29, 33}, {60, 24, 20}, {40, 14, 12}, {30, 10, 8}, {190, 140, 0}};
    case 3: return {{200, 16, 46}, {120, 10, 30}, {200, 16, 46}, {44, 28, 32}, {28, 16, 20}, {20, 10, 14}, {120, 10, 30}};
    case 4: return {{0, 51, 153}, {255, 204, 0}, {0, 51, 153}, {16, 34, 76}, {8, 20, 52}, {4, 14, 40}, {200, 160, 0}};
    case 5: return {{230, 0, 18}, {40, 40, 40}, {230, 0, 18}, {34, 34, 34}, {20, 20, 20}, {12, 12, 12}, {120, 0, 10}};
    case 6: return {{220, 30, 40}, {0, 70, 150}, {220, 30, 40}, {18, 36, 70}, {10, 22, 48}, {6, 14, 36}, {0, 70, 150}};
    case 7: return {{110, 110, 110}, {80, 80, 80}, {110, 110, 110}, {52, 52, 52}, {36, 36, 36}, {26, 26, 26}, {80, 80, 80}};
    case 8: return {{210, 40, 30}, {240, 120, 0}, {0, 140, 60}, {40, 40, 34}, {26, 26, 22}, {18, 18, 14}, {240, 120, 0}};
    case 9: return {{214, 51, 132}, {160, 30, 100}, {214, 51, 132}, {60, 24, 48}, {40, 14, 32}, {28, 8, 22}, {160, 30, 100}};
    // Stand-alone: a till that works apart from the server must look apart.
    case 99: return {{150, 0, 0}, {120, 0, 0}, {150, 0, 0}, {56, 20, 20}, {38, 12, 12}, {28, 8, 8}, {120, 0, 0}};
    default: return {{0, 90, 152}, {0, 90, 152}, {0, 90, 152}, {30, 42, 56}, {16, 26, 36}, {12, 22, 32}, {16, 26, 36}};
    }
}

void instaleAplicacaoCoresTema(AplicacaoCoresTema f) { aplicacao() = std::move(f); }

void AplicarCoresTema(int esquema) {
    if (aplicacao()) aplicacao()(esquema);
}

const QStringList DefinicaoCores::NomesEsquemas = {
    QStringLiteral("Padrão Pemu"),
    QStringLiteral("Verde e azul - BR"),
    QStringLiteral("Vermelho e amarelo - SHELL"),
    QStringLiteral("Vermelho - ESSO"),
    QStringLiteral("Amarelo e azul - IPIRANGA"),
    QStringLiteral("Vermelho e preto - TEXACO"),
    QStringLiteral("Vermelho e azul - ALE"),
    QStringLiteral("Cinza - REPSOL"),
    QStringLiteral("Vermelho, laranja e verde - LOJAS AGHORA"),
    QStringLiteral("Rosa"),
};

QString DefinicaoCores::ArquivoCores() {
    return encontreArquivo(frmMain().PastaPDV, "CSTPDV-" + QString::number(frmMain().NumeroPDV) + ".CFG");
}

int DefinicaoCores::EsquemaGravado() {
    const int n = TextoToInteiro(LeiaLinhaArquivo(ArquivoCores(), 1).trimmed());
    return n < 0 ? 0 : n;
}

int DefinicaoCores::numeroDaEntrada(const QString& entrada) { return TextoToInteiro(entrada.mid(200).trimmed()); }

void DefinicaoCores::prepare() {
    *this = DefinicaoCores();
    inicial_ = EsquemaGravado();
    for (int i = 0; i < NomesEsquemas.size(); ++i)
        entradas_ << AlinheTextoEsquerda(NomesEsquemas[i], 200) + QString::number(i);
    for (int i = 0; i < entradas_.size() && selecionada_ < 0; ++i)
        if (numeroDaEntrada(entradas_[i]) == inicial_) selecionada_ = i;
}

void DefinicaoCores::selecione(int entrada) {
    if (fechado_ || entrada < 0 || entrada >= entradas_.size()) return;
    selecionada_ = entrada;
    AplicarCoresTema(numeroDaEntrada(entradas_[entrada]));
}

void DefinicaoCores::confirme() {
    if (fechado_) return;
    // Nothing selected (the file named a scheme the list lacks): the file keeps what it had.
    if (selecionada_ >= 0)
        gravado_ = GraveArquivoTexto(ArquivoCores(), QString::number(numeroDaEntrada(entradas_[selecionada_])));
    fechado_ = true;
}

void DefinicaoCores::cancele() {
    if (fechado_) return;
    AplicarCoresTema(inicial_);
    fechado_ = true;
}

bool DefinicaoCores::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: confirme(); return true;
    case Qt::Key_Escape: cancele(); return true;
    case Qt::Key_F4: return modificadores & (Qt::AltModifier | Qt::ControlModifier);
    default: return false;
    }
}
