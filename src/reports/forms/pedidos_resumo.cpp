#include "reports/forms/pedidos_resumo.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "reports/documentos_eletronicos_pdf.h"
#include "reports/produtos_forma_pagamento.h"
#include "reports/relatorio_cupons.h"
#include "reports/relatorios_matriciais.h"
#include "reports/resumo_vendas.h"
#include "reports/resumo_vendas_periodo.h"

#include <QFile>

namespace {

bool pergunteSimNao(const QString& pergunta) {
    EmitaBipe();
    return MostreDialogoMensagem(QString(), pergunta, mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
}

}  // namespace

ResumoVendasAsk::ResumoVendasAsk() {
    titulo = QStringLiteral("Resumo de Vendas");
    painel = QStringLiteral("Entre com o intervalo desejado:");
    controles = {{ControleRelatorio::Texto, QStringLiteral("CupomIni"), QStringLiteral("Cupom fiscal inicial:")},
                 {ControleRelatorio::Texto, QStringLiteral("CupomFim"), QStringLiteral("Cupom fiscal final:")},
                 {ControleRelatorio::Texto, QStringLiteral("ID"), Utf8("Número do ECF :")},
                 {ControleRelatorio::Botao, QStringLiteral("btnOK"), QStringLiteral("[F4] Processar")},
                 {ControleRelatorio::Botao, QStringLiteral("btnCancel"), QStringLiteral("[ESC] Sair")}};
    ordemEnter = {QStringLiteral("CupomIni"), QStringLiteral("CupomFim"), QStringLiteral("ID")};
    texto[QStringLiteral("ID")] = QString::number(frmMain().NumeroPDV);
    teclasBotoes.insert(Qt::Key_F4, QStringLiteral("btnOK"));
    foco = QStringLiteral("CupomIni");
}

void ResumoVendasAsk::Saida(const QString& nome) {
    if (nome == QLatin1String("CupomIni") || nome == QLatin1String("CupomFim"))
        texto[nome] = IntToStrZeros(8, TextoToInteiro(texto.value(nome)));
    else if (nome == QLatin1String("ID"))
        texto[nome] = QString::number(TextoToInteiro(texto.value(nome)));
}

void ResumoVendasAsk::Entrada(const QString&) {}

void ResumoVendasAsk::Clique(const QString& nome) {
    if (nome == QLatin1String("btnOK")) btnOKClick();
    else if (nome == QLatin1String("btnCancel")) feche(-1);
}

void ResumoVendasAsk::btnOKClick() {
    const int32_t ini = TextoToInteiro(texto.value(QStringLiteral("CupomIni")));
    const int32_t fim = TextoToInteiro(texto.value(QStringLiteral("CupomFim")));
    if (!(fim > ini)) {
        MostreMensagem(Utf8("Intervalo inválido!"));
        foco = QStringLiteral("CupomIni");
        return;
    }
    if (!pergunteSimNao(QStringLiteral("Confirma resumo de vendas do cupom ") + texto.value(QStringLiteral("CupomIni")) +
                        Utf8(" até ") + texto.value(QStringLiteral("CupomFim")) + QLatin1Char('?')))
        return;
    habilitado[QStringLiteral("btnOK")] = habilitado[QStringLiteral("btnCancel")] = false;
    RelatorioVendas(ini, fim, true, TextoToInteiro(texto.value(QStringLiteral("ID"))));
    feche(1);
}

int ResumoVendasAsk::Execute() {
    ResumoVendasAsk logica;
    TfrmFormularioRelatorio forma(logica, QLatin1String(NomeForma));
    return forma.exiba();
}

void PedidoPeriodo::controlesPeriodo(const QString& rotuloTerminal, const QString& info) {
    controles << ControleRelatorio{ControleRelatorio::Data, QStringLiteral("DataINI"), QStringLiteral("Data inicial:")}
              << ControleRelatorio{ControleRelatorio::Data, QStringLiteral("DataFIM"), QStringLiteral("Data final:")}
              << ControleRelatorio{ControleRelatorio::Texto, QStringLiteral("CupomIni"), QStringLiteral("Cupom fiscal inicial:")}
              << ControleRelatorio{ControleRelatorio::Texto, QStringLiteral("CupomFim"), QStringLiteral("Cupom fiscal final:")}
              << ControleRelatorio{ControleRelatorio::Texto, QStringLiteral("ID"), rotuloTerminal}
              << ControleRelatorio{ControleRelatorio::Nota, QStringLiteral("IDCopia_info"), info};
    texto[QStringLiteral("DataINI")] = texto[QStringLiteral("DataFIM")] = QStringLiteral("  /  /    ");
    texto[QStringLiteral("ID")] = QString::number(frmMain().NumeroPDV);
    visivel[QStringLiteral("IDCopia_info")] = false;
    foco = QStringLiteral("DataINI");
}

void PedidoPeriodo::Saida(const QString& nome) {
    if (nome == QLatin1String("DataINI") || nome == QLatin1String("DataFIM")) {
        texto[nome] = AjusteData(texto.value(nome));
    } else if (nome == QLatin1String("CupomIni") || nome == QLatin1String("CupomFim")) {
        texto[nome] = IntToStrZeros(8, TextoToInteiro(texto.value(nome)));
    } else if (nome == QLatin1String("ID")) {
        texto[nome] = QString::number(TextoToInteiro(texto.value(nome)));
        visivel[QStringLiteral("IDCopia_info")] = false;
    }
}

void PedidoPeriodo::Entrada(const QString& nome) {
    if (nome == QLatin1String("ID")) visivel[QStringLiteral("IDCopia_info")] = true;
}

int32_t PedidoPeriodo::cupomIni() const { return TextoToInteiro(texto.value(QStringLiteral("CupomIni"))); }
int32_t PedidoPeriodo::cupomFim() const { return TextoToInteiro(texto.value(QStringLiteral("CupomFim"))); }
int32_t PedidoPeriodo::terminal() const { return TextoToInteiro(texto.value(QStringLiteral("ID"))); }

void PedidoPeriodo::desabilite(const QStringList& botoes) {
    for (const QString& b : botoes) habilitado[b] = false;
}

bool PedidoPeriodo::confirme(const QString& pergunta) {
    const QString de = texto.value(QStringLiteral("DataINI")), ate = texto.value(QStringLiteral("DataFIM"));
    if (!PeriodoValido(de, ate)) {
        MostreMensagem(Utf8("Período informado inválido!"));
        return false;
    }
    if (cupomIni() > 0 && cupomFim() < cupomIni()) {
        MostreMensagem(Utf8("Cupom fiscal inicial não pode ser superior ao final!"));
        foco = QStringLiteral("CupomIni");
        return false;
    }
    return pergunteSimNao(pergunta + de + Utf8(" até ") + ate + QLatin1Char('?'));
}

ResumoVendasPeriodoAsk::ResumoVendasPeriodoAsk() {
    titulo = QStringLiteral("Resumo de vendas");
    painel = QStringLiteral("Entre com o período desejado e intervalo entre cupons (opcional):");
    controlesPeriodo(Utf8("Número do ECF :"), QStringLiteral("Utilize 0 (zero) para todas."));
    controles << ControleRelatorio{ControleRelatorio::Botao, QStringLiteral("btnOK"), Utf8("(F4) Relatório de vendas")}
              << ControleRelatorio{ControleRelatorio::Botao, QStringLiteral("btnRelatorioMatricial"),
                                   Utf8("(F7) Relatório de vendas analítico (MATRICIAL)")}
              << ControleRelatorio{ControleRelatorio::Botao, QStringLiteral("btnResumoPorGrupo"),
                                   QStringLiteral("(F8) Resumo de vendas por grupo (MATRICIAL)")}
              << ControleRelatorio{ControleRelatorio::Botao, QStringLiteral("btnCancel"), QStringLiteral("(ESC) Sair")};
    ordemEnter = {QStringLiteral("DataINI"), QStringLiteral("DataFIM"), QStringLiteral("CupomIni"),
                  QStringLiteral("CupomFim"), QStringLiteral("ID")};
    teclasBotoes.insert(Qt::Key_F4, QStringLiteral("btnOK"));
    teclasBotoes.insert(Qt::Key_F7, QStringLiteral("btnRelatorioMatricial"));
    teclasBotoes.insert(Qt::Key_F8, QStringLiteral("btnResumoPorGrupo"));
}

void ResumoVendasPeriodoAsk::Clique(const QString& nome) {
    if (nome == QLatin1String("btnOK")) btnOKClick();
    else if (nome == QLatin1String("btnRelatorioMatricial")) btnRelatorioMatricialClick();
    else if (nome == QLatin1String("btnResumoPorGrupo")) btnResumoPorGrupoClick();
    else if (nome == QLatin1String("btnCancel")) feche(-1);
}

bool ResumoVendasPeriodoAsk::confirmeResumo() { return confirme(QStringLiteral("Confirma resumo de vendas do período de ")); }

void ResumoVendasPeriodoAsk::btnOKClick() {
    if (!confirmeResumo()) return;
    desabilite({QStringLiteral("btnOK"), QStringLiteral("btnCancel"), QStringLiteral("btnRelatorioMatricial")});
    RelatorioVendasPeriodo(texto.value(QStringLiteral("DataINI")), texto.value(QStringLiteral("DataFIM")), cupomIni(),
                           cupomFim(), true, terminal());
    feche(1);
}

void ResumoVendasPeriodoAsk::btnRelatorioMatricialClick() {
    if (!confirmeResumo()) return;
    desabilite({QStringLiteral("btnOK"), QStringLiteral("btnCancel"), QStringLiteral("btnRelatorioMatricial"),
                QStringLiteral("btnResumoPorGrupo")});
    RelatorioVendasAnalitico(DataToDiaSerial(texto.value(QStringLiteral("DataINI"))),
                             DataToDiaSerial(texto.value(QStringLiteral("DataFIM"))), cupomIni(), cupomFim(), terminal());
    feche(1);
}

void ResumoVendasPeriodoAsk::btnResumoPorGrupoClick() {
    if (!confirmeResumo()) return;
    desabilite({QStringLiteral("btnOK"), QStringLiteral("btnCancel"), QStringLiteral("btnRelatorioMatricial"),
                QStringLiteral("btnResumoPorGrupo")});
    ResumoVendasPorGrupo(DataToDiaSerial(texto.value(QStringLiteral("DataINI"))),
                         DataToDiaSerial(texto.value(QStringLiteral("DataFIM"))), cupomIni(), cupomFim(), terminal());
    feche(1);
}

int ResumoVendasPeriodoAsk::Execute() {
    ResumoVendasPeriodoAsk logica;
    TfrmFormularioRelatorio forma(logica, QLatin1String(NomeForma));
    return forma.exiba();
}

CuponsPeriodoAsk::CuponsPeriodoAsk() {
    titulo = Utf8("Relatório de cupons fiscais emitidos");
    painel = QStringLiteral("Entre com o período desejado e intervalo entre cupons (opcional):");
    controlesPeriodo(Utf8("Número do ECF :"), QStringLiteral("Utilize 0 (zero) para todos."));
    controles << ControleRelatorio{ControleRelatorio::Marca, QStringLiteral("Detalhes"),
                                   Utf8("&Listar todos os ítens vendidos em cada cupom fiscal.")}
              << ControleRelatorio{ControleRelatorio::Marca, QStringLiteral("DetalhesCancelados"),
                                   Utf8("Listar SOMENTE cupons e ítens &cancelados.")}
              << ControleRelatorio{ControleRelatorio::Marca, QStringLiteral("DetalharRecebimentos"),
                                   QStringLiteral("&Detalhar valores recebidos (formas de pagamento).")}
              << ControleRelatorio{ControleRelatorio::Marca, QStringLiteral("SaveToFile"), QStringLiteral("&Salvar relatório em disco.")}
              << ControleRelatorio{ControleRelatorio::Marca, QStringLiteral("chkGerarPDF"), Utf8("Gerar relatório em &PDF.")}
              << ControleRelatorio{ControleRelatorio::Marca, QStringLiteral("chkExibirSomenteNumeracaoInutilizada"),
                                   Utf8("Exibir somente numerações &inutilizadas.")}
              << ControleRelatorio{ControleRelatorio::Botao, QStringLiteral("btnOK"), QStringLiteral("[F4] Processar")}
              << ControleRelatorio{ControleRelatorio::Botao, QStringLiteral("btnCancel"), QStringLiteral("[ESC] Sair")};
    ordemEnter = {QStringLiteral("DataINI"), QStringLiteral("DataFIM"), QStringLiteral("CupomIni"), QStringLiteral("CupomFim"),
                  QStringLiteral("ID"), QStringLiteral("Detalhes"), QStringLiteral("DetalhesCancelados"),
                  QStringLiteral("DetalharRecebimentos"), QStringLiteral("SaveToFile"), QStringLiteral("chkGerarPDF"),
                  QStringLiteral("chkExibirSomenteNumeracaoInutilizada")};
    teclasBotoes.insert(Qt::Key_F4, QStringLiteral("btnOK"));
    // The PDF of the electronic documents exists only on a till that issues them.
    visivel[QStringLiteral("chkGerarPDF")] = visivel[QStringLiteral("chkExibirSomenteNumeracaoInutilizada")] = frmMain().ModoDFe();
    habilitado[QStringLiteral("chkExibirSomenteNumeracaoInutilizada")] = false;
}

void CuponsPeriodoAsk::chkGerarPDFClick() {
    const QString opcoes[] = {QStringLiteral("Detalhes"), QStringLiteral("DetalhesCancelados"), QStringLiteral("DetalharRecebimentos"),
                              QStringLiteral("SaveToFile")};
    const QString inutilizadas = QStringLiteral("chkExibirSomenteNumeracaoInutilizada");
    somenteLeitura[QStringLiteral("ID")] = false;
    habilitado[inutilizadas] = marcado[inutilizadas] = false;
    for (const QString& o : opcoes) habilitado[o] = true;
    if (!marcado.value(QStringLiteral("chkGerarPDF"))) return;
    // The documents of the server database are this till's: the terminal is fixed.
    texto[QStringLiteral("ID")] = QString::number(frmMain().NumeroPDV);
    somenteLeitura[QStringLiteral("ID")] = true;
    for (const QString& o : opcoes) habilitado[o] = marcado[o] = false;
    habilitado[inutilizadas] = true;
}

void CuponsPeriodoAsk::Clique(const QString& nome) {
    // Items and cancelled-only exclude each other; the PDF takes neither.
    const auto exclua = [this](const QString& marcada, const QString& outra) {
        if (marcado.value(marcada)) {
            marcado[outra] = false;
            habilitado[outra] = false;
        } else if (!habilitadoControle(outra) && !marcado.value(QStringLiteral("chkGerarPDF"))) {
            habilitado[outra] = true;
        }
    };
    if (nome == QLatin1String("Detalhes")) exclua(nome, QStringLiteral("DetalhesCancelados"));
    else if (nome == QLatin1String("DetalhesCancelados")) exclua(nome, QStringLiteral("Detalhes"));
    else if (nome == QLatin1String("chkGerarPDF")) chkGerarPDFClick();
    else if (nome == QLatin1String("btnOK")) btnOKClick();
    else if (nome == QLatin1String("btnCancel")) feche(-1);
}

void CuponsPeriodoAsk::btnOKClick() {
    if (!confirme(Utf8("Confirma relatório de cupons fiscais emitidos no período de "))) return;
    desabilite({QStringLiteral("btnOK"), QStringLiteral("btnCancel")});
    if (marcado.value(QStringLiteral("chkGerarPDF"))) {
        OpcoesDocumentosPDF pdf;
        pdf.DataInicial = texto.value(QStringLiteral("DataINI"));
        pdf.DataFinal = texto.value(QStringLiteral("DataFIM"));
        pdf.CupomInicial = cupomIni();
        pdf.CupomFinal = cupomFim();
        pdf.SomenteInutilizadas = marcado.value(QStringLiteral("chkExibirSomenteNumeracaoInutilizada"));
        termine(GerarRelatorioPDF(pdf));
        return;
    }
    OpcoesRelatorioCupons o;
    o.DataInicial = texto.value(QStringLiteral("DataINI"));
    o.DataFinal = texto.value(QStringLiteral("DataFIM"));
    o.CupomInicial = cupomIni();
    o.CupomFinal = cupomFim();
    o.SomenteCancelados = marcado.value(QStringLiteral("DetalhesCancelados"));
    o.ListarItens = marcado.value(QStringLiteral("Detalhes"));
    o.DetalharRecebimentos = marcado.value(QStringLiteral("DetalharRecebimentos"));
    o.SalvarArquivo = marcado.value(QStringLiteral("SaveToFile"));
    o.Terminal = terminal();
    termine(RelatorioCuponsPeriodo(o));
}

void CuponsPeriodoAsk::termine(bool ok) {
    if (ok) {
        feche(1);
        return;
    }
    MostreMensagem(Utf8("Erro ao gerar relatório!"));
    habilitado[QStringLiteral("btnOK")] = habilitado[QStringLiteral("btnCancel")] = true;
}

int CuponsPeriodoAsk::Execute() {
    CuponsPeriodoAsk logica;
    TfrmFormularioRelatorio forma(logica, QLatin1String(NomeForma));
    return forma.exiba();
}

ProdutosFormaPGTOAsk::ProdutosFormaPGTOAsk() {
    titulo = QStringLiteral("Relatório de produtos por forma de pgto");
    painel = QStringLiteral("Entre com o período desejado e intervalo entre cupons (opcional):");
    controlesPeriodo(Utf8("Número do ECF :"), QStringLiteral("Utilize 0 (zero) para todas."));
    controles << ControleRelatorio{ControleRelatorio::Marca, QStringLiteral("DescAcres"), Utf8("Contabilizar descontos/acréscimos.")}
              << ControleRelatorio{ControleRelatorio::Marca, QStringLiteral("TotalizarPorGrupo"), QStringLiteral("Totalizar produtos por grupo.")}
              << ControleRelatorio{ControleRelatorio::Marca, QStringLiteral("SaveToFile"), Utf8("Salvar relatório em disco.")}
              << ControleRelatorio{ControleRelatorio::Botao, QStringLiteral("btnOK"), QStringLiteral("[F4] Processar")}
              << ControleRelatorio{ControleRelatorio::Botao, QStringLiteral("btnCancel"), QStringLiteral("[ESC] Sair")};
    // Without the back office's groups there is nothing to total by.
    if (!QFile::exists(caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS_GRUPOS.DAT")))) {
        marcado[QStringLiteral("TotalizarPorGrupo")] = false;
        visivel[QStringLiteral("TotalizarPorGrupo")] = false;
    }
    ordemEnter = {QStringLiteral("DataINI"), QStringLiteral("DataFIM"), QStringLiteral("CupomIni"), QStringLiteral("CupomFim"),
                  QStringLiteral("ID"), QStringLiteral("DescAcres"), QStringLiteral("TotalizarPorGrupo"), QStringLiteral("SaveToFile")};
    teclasBotoes.insert(Qt::Key_F4, QStringLiteral("btnOK"));
}

void ProdutosFormaPGTOAsk::Clique(const QString& nome) {
    if (nome == QLatin1String("btnOK")) btnOKClick();
    else if (nome == QLatin1String("btnCancel")) feche(-1);
}

void ProdutosFormaPGTOAsk::btnOKClick() {
    if (!confirme(QStringLiteral("Confirma relatório de produtos vendidos por forma de pagamento no período de "))) return;
    desabilite({QStringLiteral("btnOK"), QStringLiteral("btnCancel")});
    OpcoesProdutosForma o;
    o.DataInicial = texto.value(QStringLiteral("DataINI"));
    o.DataFinal = texto.value(QStringLiteral("DataFIM"));
    o.CupomInicial = cupomIni();
    o.CupomFinal = cupomFim();
    o.Ordenar = true;
    o.SalvarArquivo = marcado.value(QStringLiteral("SaveToFile"));
    o.TotalizarPorGrupo = marcado.value(QStringLiteral("TotalizarPorGrupo"));
    o.Terminal = terminal();
    o.ContabilizarDescAcres = marcado.value(QStringLiteral("DescAcres"));
    if (RelatorioProdutosFormaPagamento(o)) {
        feche(1);
        return;
    }
    MostreMensagem(Utf8("Erro ao gerar relatório!"));
    habilitado[QStringLiteral("btnOK")] = habilitado[QStringLiteral("btnCancel")] = true;
}

int ProdutosFormaPGTOAsk::Execute() {
    ProdutosFormaPGTOAsk logica;
    TfrmFormularioRelatorio forma(logica, QLatin1String(NomeForma));
    return forma.exiba();
}
