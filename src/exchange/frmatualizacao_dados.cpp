#include "exchange/frmatualizacao_dados.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/operador.h"

#include <QLineEdit>

namespace {
constexpr int ModoPastaAtualizacao = 14;
}

TfrmAtualizacao_Dados::TfrmAtualizacao_Dados(QWidget* pai)
    : JanelaImportacao(std::make_unique<AtualizacaoDados>(),
                       {NomeForma, QStringLiteral("Atualização de dados da pista via PEMU Norvale"),
                        QStringLiteral("Entre com o diretório ou drive que contém os arquivos de atualização "
                                       "\"exportados\" pelo PEMU Norvale:"),
                        QStringLiteral("Iniciar Atualização"), ModoPastaAtualizacao},
                       pai) {}

void TfrmAtualizacao_Dados::ExibaAtualizacao() {
    TfrmAtualizacao_Dados forma;
    if (!forma.logica().prepare()) return;
    forma.Path_->setReadOnly(forma.logica().pastaFixa());
    operador().exibaModal(forma, QLatin1String(NomeForma));
}

void TfrmAtualizacao_Dados::mostreResumo(const QStringList& linhas) {
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Atualização de dados"), linhas.join(u'\r'), bdOk, mrOk, 0, 0, 0);
}
