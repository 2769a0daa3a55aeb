#include "app/frota_programa.h"

#include "cheques/consulta_cheque.h"
#include "cheques/frmvendas_consultacheque.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/operador.h"
#include "common/texto.h"
#include "customers/frota/identificacao_frota.h"
#include "customers/historico/historico_consumo.h"
#include "sales/cliente/historico_placa.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The plate's fuelings of the longer period, with the km per litre of each.
void exibaHistoricoFrota(const QString& placa, int32_t inicio) {
    QStringList historico, doPeriodo;
    ReturnHistoricoConsumoPlaca(placa.trimmed(), 100, historico);
    for (const QString& linha : std::as_const(historico)) {
        QStringList campos;
        SepareCampos(QChar(0xFE), linha, campos);
        if (campos.size() > 2 && DataToDiaSerial(campos[2]) >= inicio) doPeriodo << linha;
    }
    QDialog janela;
    janela.setObjectName(QStringLiteral("TfrmVendas_ClienteFrotaID_Historico"));
    janela.setWindowTitle(Utf8("Histórico de consumo"));
    janela.setMinimumSize(560, 360);
    auto* l = new QVBoxLayout(&janela);
    l->addWidget(new QLabel(Utf8("   Últimos consumos registrados - placa ") + placa.trimmed(), &janela));
    auto* grade = new QTableWidget(0, 5, &janela);
    grade->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Cupom"), QStringLiteral("Volume"),
                                      QStringLiteral("Km final"), QStringLiteral("Média (Km/L/m3)")});
    grade->verticalHeader()->hide();
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const auto linhas = CarregueHistoricoPlaca(doPeriodo);
    grade->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        int k = 0;
        for (const QString& t : {linhas[i].data, linhas[i].cupom, linhas[i].volume, linhas[i].km, linhas[i].media})
            grade->setItem(i, k++, new QTableWidgetItem(t));
    }
    l->addWidget(grade);
    if (linhas.empty()) l->addWidget(new QLabel(Utf8("Nenhum consumo registrado no período."), &janela));
    operador().exibaModal(janela, janela.objectName());
}

void exibaPrecosFrota(const QString& cliente, const QString& chaves, const QString& regrasConjuntos, const QString& regrasItens) {
    QDialog janela;
    janela.setObjectName(QStringLiteral("TfrmVendas_ClienteFrotaID_PrecosEspeciais"));
    janela.setWindowTitle(Utf8("Tabela de preços especiais"));
    janela.setMinimumSize(560, 360);
    auto* l = new QVBoxLayout(&janela);
    l->addWidget(new QLabel(cliente, &janela));
    auto* texto = new QPlainTextEdit(&janela);
    texto->setReadOnly(true);
    const auto legivel = [](QString t) { return t.replace(QStringLiteral("\u00FE\u00FE"), QStringLiteral(" | ")).remove(QChar(0xFE)); };
    texto->setPlainText(Utf8("Conjuntos de itens:\n") + legivel(chaves) + u'\n' + legivel(regrasConjuntos) +
                        Utf8("\n\nItens:\n") + legivel(regrasItens));
    l->addWidget(texto);
    operador().exibaModal(janela, janela.objectName());
}

}  // namespace

void InstaleExibicoesFrota() {
    ServicosIdentificacaoFrota& s = servicosIdentificacaoFrota();
    s.ExibaHistoricoConsumo = [](int32_t, Valor, const QString& placa, int32_t, int32_t, int32_t inicioPeriodo, int32_t,
                                 const QString&, const QString&) { exibaHistoricoFrota(placa, inicioPeriodo); };
    s.ExibaTabelaPrecosEspeciais = [](const QString& cliente, const QString& chaves, const QString& regrasConjuntos,
                                      const QString& regrasItens, const QString&, const QString&) {
        exibaPrecosFrota(cliente, chaves, regrasConjuntos, regrasItens);
    };
    s.ConsulteCheque = [](Valor documento, const QString& nome, const QString& info, const QString& placa, int32_t cliente) {
        AberturaConsultaCheque a;
        a.cpfcnpj = documento;
        a.nome = nome;
        a.endereco = info;
        a.placa = placa;
        a.indiceCliente = cliente;
        TfrmVendas_ConsultaCheque tela(a, LeiaOpcaoControleAvancadoCheques());
        return int32_t(operador().exibaModal(tela, QString::fromLatin1(TfrmVendas_ConsultaCheque::NomeForma)));
    };
}
