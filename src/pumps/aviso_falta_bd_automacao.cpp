#include "pumps/aviso_falta_bd_automacao.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "pumps/forms/frmqevo_avisofaltafirebird.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

QString marcadorAvisoFaltaBD() { return caminho(frmMain().PastaDados, "AFFBAUTB.SET"); }

}  // namespace

AvisoFaltaBDAutomacao::AvisoFaltaBDAutomacao(QChar letra)
    : letra_(letra.toUpper()), inicio_(relogio().milissegundos()) {}

QString AvisoFaltaBDAutomacao::textoTecla() const {
    return QStringLiteral("Tecle \"") + letra_ + QStringLiteral("\" para prosseguir.");
}

bool AvisoFaltaBDAutomacao::aguardando() const { return relogio().milissegundos() - inicio_ < EsperaMs; }

void AvisoFaltaBDAutomacao::digite(const QString& texto) {
    if (fechado_ || aguardando() || texto.size() != 1) return;
    if (texto == QLatin1String("!")) {
        // Not to be shown again on this station.
        GraveArquivoTexto(marcadorAvisoFaltaBD(), QStringLiteral("AVISO DE FALTA DE FIREBIRD NA AUTOMACAO"));
        fechado_ = true;
        return;
    }
    if (UpperCaseSemAcentos(texto) == QString(letra_)) fechado_ = true;
}

bool AvisoFaltaBDAutomacaoDesligado() { return QFileInfo::exists(marcadorAvisoFaltaBD()); }

void ExibaAvisoFaltaBDAutomacao() {
    if (AvisoFaltaBDAutomacaoDesligado()) return;
    AvisoFaltaBDAutomacao logica(QChar(u'A' + QRandomGenerator::global()->bounded(26)));
    TfrmQEVO_AvisoFaltaFireBird tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmQEVO_AvisoFaltaFireBird::NomeForma));
}

void AviseFaltaBDAutomacao() {
    const EstadoMain& e = frmMain();
    if (e.Config.LeituraBombasAtiva && !e.BDAutConectado) ExibaAvisoFaltaBDAutomacao();
}
