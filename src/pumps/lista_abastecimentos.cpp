// The pending-fuelings list: refresh, selection with its reservations, keys and owner panel.
#include "pumps/lista_abastecimentos.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "coupon/estado_cupom.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "partners/cupons/forms/frmvendas_descontopromocional.h"
#include "partners/cupons/forms/frmzumpy_venda.h"
#include "registry/clientes/clientes.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/formas/formas_pagamento.h"
#include "sales/cliente/identificacao_cliente.h"
#include "pumps/afericao.h"
#include "pumps/automacao_bicos.h"
#include "pumps/painel_bicos.h"
#include "pumps/venda_abastecimentos.h"
#include "sales/tela_vendas.h"

namespace {

ListaAbastecimentos* g_lista = nullptr;
const QString TravaSelecao = QStringLiteral("SELECAO_ABASTECIMENTO");

}  // namespace

ListaAbastecimentos* listaAbastecimentos() { return g_lista; }

ListaAbastecimentos::ListaAbastecimentos() {
    if (!g_lista) g_lista = this;
    LeiaModoColuna2();
    if (PainelBicos* p = painelBicos(); p && !p->lista) p->lista = this;
}

ListaAbastecimentos::~ListaAbastecimentos() {
    if (PainelBicos* p = painelBicos(); p && p->lista == this) p->lista = nullptr;
    if (g_lista == this) g_lista = nullptr;
}

void ListaAbastecimentos::focalizeGrade() {
    gradeFocada = true;
    if (aoFocarGrade) aoFocarGrade();
}

Valor ListaAbastecimentos::valorDaLinha(int linha) const {
    QString texto = linhas[size_t(linha)].colunas[ColunaAbast::Valor];
    texto.remove('$').remove('+').remove('.');
    return TextoToValor(texto);
}

void ListaAbastecimentos::escrevaSelInfo() {
    const QString total = ValorToTextoMilhar(2, TotalSelecionado);
    if (QtdeSelecionados <= 0)
        SelInfo.clear();
    else if (QtdeSelecionados == 1)
        SelInfo = QStringLiteral("  1 abastecimento selecionado (R$ ") + total + ')';
    else
        SelInfo = QStringLiteral("  ") + QString::number(QtdeSelecionados) +
                  QStringLiteral(" abastecimentos selecionados (R$ ") + total + ')';
}

void ListaAbastecimentos::pinte(int linha, bool selecionada) {
    LinhaAbastecimento& l = linhas[size_t(linha)];
    if (l.selecionada == selecionada) return;
    l.selecionada = selecionada;
    QtdeSelecionados += selecionada ? 1 : -1;
    if (selecionada)
        TotalSelecionado += valorDaLinha(linha);
    else
        TotalSelecionado -= valorDaLinha(linha);
    escrevaSelInfo();
}

void ListaAbastecimentos::LimpeLista() {
    linhas.assign(1, LinhaAbastecimento{});
    linhaAtual = 0;
    mudou();
}

void ListaAbastecimentos::LibereSelecao() {
    if (SemLiberarSelecao) return;
    if (!ManterReservas) TBDAut::instancia().LiberarSelecoesPDV(frmMain().NumeroPDV);
    SelInfo.clear();
    QtdeSelecionados = 0;
    TotalSelecionado = Valor();
    for (LinhaAbastecimento& l : linhas) l.selecionada = false;
    mudou();
}

void ListaAbastecimentos::RegistreAfericoes() {
    // A fueling paid on a handheld terminal is a sale, never a calibration.
    if (TBDAut::instancia().CupomBaixaDaSelecao(frmMain().NumeroPDV)) {
        MostreMensagem(QStringLiteral("Aferições não podem ser registradas utilizando abastecimentos pagos via VERUZID!"));
        return;
    }
    const TelaVendas* tela = telaVendas();
    const auto& afericoes = AfericaoTurno::telaMultiplas();
    if (!tela || !afericoes) return;
    SemLiberarSelecao = true;
    afericoes(tela->turno().Chave);
    SemLiberarSelecao = false;
    LibereSelecao();
    recarregue(FiltroBico, FiltroVendedor);
}

void ListaAbastecimentos::Atualize(int32_t bico) { recarregue(bico, 0); }

void ListaAbastecimentos::AtualizePorVendedor(int32_t codigoPemu) { recarregue(FiltroBico, codigoPemu); }

void ListaAbastecimentos::recarregue(int32_t bico, int32_t vendedor) {
    if (EmProcessamento) return;
    frmMain().MostrarStatus(QStringLiteral("Processando, aguarde..."));
    LibereSelecao();
    LimpeLista();
    FiltroBico = bico;
    FiltroVendedor = vendedor;
    if (PainelBicos* p = painelBicos()) {
        p->ForaDoTimer = true;
        p->SoliciteRecarga();
        p->FB_RefreshInfo();
        p->ForaDoTimer = false;
        p->AtualizeListaAbastecimentos(true);
    }
    frmMain().MostrarStatus({});
}

bool ListaAbastecimentos::ReserveAbastecimento(int32_t id) {
    const int32_t r = ReserveParaEstePDV(id);
    if (r == frmMain().NumeroPDV) return true;
    frmMain().LiberarArquivoControle(TravaSelecao);
    QString texto;
    if (r == frmMain().NumeroPDV + TBDAut::BaseMarcacao)
        texto = AvisoAbastecimentoIndisponivel(r);
    else if (r >= TBDAut::BaseMarcacao + 1)
        texto = QStringLiteral("ATENÇÃO\r\rEste abastecimento foi VENDIDO pelo PDV ") +
                QString::number(r - TBDAut::BaseMarcacao) + QStringLiteral(" e NÃO poderá ser utilizado.");
    else if (r >= 9000 && r <= 9255)
        texto = QStringLiteral("ATENÇÃO\r\rEste abastecimento foi SELECIONADO pelo POS ") + QString::number(r - 9000) +
                QStringLiteral(" e NÃO poderá ser utilizado.");
    else
        texto = QStringLiteral("ATENÇÃO\r\rEste abastecimento foi SELECIONADO pelo PDV ") + QString::number(r) +
                QStringLiteral(" e NÃO poderá ser utilizado.");
    MostreErro(texto);
    return false;
}

bool ListaAbastecimentos::VerifiqueVendedorRFID(int linha, bool avisar) {
    const QString vendedor = linhas[size_t(linha)].colunas[ColunaAbast::Vendedor];
    if (!vendedor.startsWith(QLatin1String("???")) || !BloquearVendaSemRFID) return true;
    if (avisar)
        MostreDialogoMensagem(
            QStringLiteral("CARTÃO RFID SEM VENDEDOR(A) ASSOCIADO(A)"),
            QStringLiteral("ATENÇÃO\r\rEste abastecimento foi realizado por alguém portando o cartão RFID \"") +
                vendedor.mid(3, 20) +
                QStringLiteral("\".\r\rO registro de sua venda está BLOQUEADO até que um(a) vendedor(a) válido(a) "
                               "seja associado à este cartão pela ADMINISTRAÇÃO!\r\rPor favor, informe "
                               "IMEDIATAMENTE À GERÊNCIA sobre esta ocorrência!"),
            mtWarning, 0, mrOk, mbOK);
    return false;
}

void ListaAbastecimentos::SelecioneLinha() {
    if (linhaAtual < 0 || linhaAtual >= int(linhas.size())) return;
    const LinhaAbastecimento& l = linhas[size_t(linhaAtual)];
    const int32_t id = l.indexfield();
    if (id <= 0) return;
    const PainelBicos* painel = painelBicos();
    if (l.colunas[ColunaAbast::Cliente].startsWith(QLatin1String("|VIZEZUVI.")) && !(painel && painel->Automatico)) {
        MostreInformacao(QStringLiteral("ATENÇÃO - Registro previamente identificado!\r\rEste abastecimento NÃO poderá "
                                        "ser emitido MANUALMENTE!"));
        return;
    }
    if (l.colunas[ColunaAbast::Valor].contains(QLatin1String("**")) || EmProcessamento ||
        !VerifiqueVendedorRFID(linhaAtual, true))
        return;
    if (!frmMain().TravarArquivoControle(TravaSelecao)) return;
    EmProcessamento = true;
    if (l.selecionada) {
        pinte(linhaAtual, false);
        if (TBDAut::instancia().SelecionarAbastecimento(id, TBDAut::Desmarcado) != TBDAut::Desmarcado)
            SystemLogAviso(QStringLiteral("Erro ao retirar marca de seleção no banco de dados da automaçao (FB) do "
                                          "abastecimento indexfield ") +
                           QString::number(id));
    } else if (!ReserveAbastecimento(id)) {
        focalizeGrade();
        EmProcessamento = false;
        mudou();
        return;
    } else {
        pinte(linhaAtual, true);
    }
    frmMain().LiberarArquivoControle(TravaSelecao);
    linhaAtual = linhaAtual + 1 < int(linhas.size()) ? linhaAtual + 1 : 0;
    EmProcessamento = false;
    mudou();
}

void ListaAbastecimentos::SelecioneTodos() {
    if (vazia() || EmProcessamento) return;
    EmProcessamento = true;
    frmMain().MostrarStatus(QStringLiteral("Selecionando abastecimentos, aguarde..."));
    // Reserved under the same lock as a single selection.
    const bool travado = frmMain().TravarArquivoControle(TravaSelecao);
    QtdeSelecionados = 0;
    TotalSelecionado = Valor();
    for (LinhaAbastecimento& l : linhas) l.selecionada = false;
    const int32_t pdv = frmMain().NumeroPDV;
    for (int i = 0; travado && i < int(linhas.size()); ++i) {
        linhaAtual = i;
        if (!VerifiqueVendedorRFID(i, false)) continue;
        const int32_t id = linhas[size_t(i)].indexfield();
        // The calibration user's fuelings are never selected in bulk.
        if (const PainelBicos* painel = painelBicos(); painel && id > 0)
            if (const AbastecimentoBuffer* a = painel->abastecimento(id); a && opcoesAfericao().doAferidor(a->VENDEDOR))
                continue;
        if (id <= 0 || linhas[size_t(i)].colunas[ColunaAbast::Valor].contains(QLatin1String("**"))) continue;
        if (TBDAut::instancia().SelecionarAbastecimento(id, pdv) != pdv) continue;
        pinte(i, true);
        if (MaximoPorCupom > 0 && QtdeSelecionados >= MaximoPorCupom) break;
    }
    if (travado) frmMain().LiberarArquivoControle(TravaSelecao);
    EmProcessamento = false;
    escrevaSelInfo();
    frmMain().MostrarStatus({});
    mudou();
}

bool ListaAbastecimentos::pressione(int tecla, Qt::KeyboardModifiers modificadores, const QString& texto) {
    const bool ctrl = modificadores & Qt::ControlModifier;
    const int32_t id = linhaAtual >= 0 && linhaAtual < int(linhas.size()) ? linhas[size_t(linhaAtual)].indexfield() : 0;
    if (ctrl && tecla == Qt::Key_D) {
        LibereSelecao();
        return true;
    }
    if (ctrl && tecla == Qt::Key_T) {
        SelecioneTodos();
        return true;
    }
    if (ctrl && tecla == Qt::Key_A) {
        RegistreAfericoes();
        return true;
    }
    if (ctrl && tecla == Qt::Key_F11) {
        InicieOuCanceleFechamentoTurno();
        return true;
    }
    if (ctrl && tecla == Qt::Key_R) {
        if (PainelBicos* p = painelBicos()) {
            p->AltereModoFiltro();
            static const char* const legendas[] = {"", "Somente recebidos", "Somente pendentes", "Emissão automática"};
            lFiltro = QString::fromUtf8(legendas[qBound(0, int(p->ModoFiltro), 3)]);
        }
        mudou();
        return true;
    }
    if (divisao.visivel && tecla == Qt::Key_F4) {
        if (modificadores == Qt::NoModifier && divisao.ConfirmeDivisao()) {
            focalizeGrade();
            pressione(Qt::Key_F5);
        }
        mudou();
        return true;
    }
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        bListaDblClick();
        return true;
    case Qt::Key_Space:
        SelecioneLinha();
        return true;
    case Qt::Key_Up:
        if (linhaAtual > 0) --linhaAtual;
        mudou();
        return true;
    case Qt::Key_Down:
        if (linhaAtual + 1 < int(linhas.size())) ++linhaAtual;
        mudou();
        return true;
    case Qt::Key_Tab:
        AltereModoColuna2();
        return true;
    case Qt::Key_F5:
        if (frmMain().BDAutConectado) TBDAut::instancia().RegistrarAlteracao();
        Atualize(0);
        return true;
    default:
        break;
    }
    const QString t = texto.toUpper();
    if (id <= 0) return false;
    if (t.size() == 1 && t[0].isDigit()) {
        // The look-up by value: the operator types the value after this first digit.
        buscaValor = t;
        buscaFocada = true;
        mudou();
        return true;
    }
    if (t == QLatin1String("/")) {
        const LinhaAbastecimento& l = linhas[size_t(linhaAtual)];
        const int atual = linhaAtual;
        divisao.Abra(id, l.colunas[ColunaAbast::Bico], l.colunas[ColunaAbast::Valor],
                     [this, atual] { return VerifiqueVendedorRFID(atual, true); });
        mudou();
        return true;
    }
    if (t == QLatin1String("R")) {
        AlterneRecebimento();
        return true;
    }
    if (t == QLatin1String("Z") || t == QLatin1String("L")) {
        CupomParceiro(t == QLatin1String("Z"));
        return true;
    }
    if (t == QLatin1String("E")) {
        MostreInformacao(QStringLiteral("Encerrante ao final deste abastecimento: ") +
                         linhas[size_t(linhaAtual)].colunas[ColunaAbast::Encerrante]);
        return true;
    }
    if (t == QLatin1String("+")) {
        if (valorDaLinha(linhaAtual) <= Valor() || !VerifiqueVendedorRFID(linhaAtual, true)) return true;
        const int32_t owner = linhas[size_t(linhaAtual)].colunas[ColunaAbast::Owner].toInt();
        if (owner < 1)
            MostreInformacao(QStringLiteral("NENHUMA identificação está vinculada a este abastecimento!"));
        else if (!ExibaProprietario(owner))
            MostreInformacao(
                QStringLiteral("NÃO foi possível abrir informações do cliente vinculado ao abastecimento!"));
        return true;
    }
    return false;
}

void ListaAbastecimentos::LocalizePorValor(Valor valor) {
    if (valor <= Valor()) {
        focalizeGrade();
        return;
    }
    int melhor = -1;
    Valor menor;
    for (int i = 0; i < int(linhas.size()); ++i) {
        if (linhas[size_t(i)].indexfield() <= 0) continue;
        Valor d = valorDaLinha(i) - valor;
        if (d < Valor()) d = -d;
        if (melhor < 0 || d < menor) {
            melhor = i;
            menor = d;
        }
    }
    if (melhor >= 0) linhaAtual = melhor;
    focalizeGrade();
    mudou();
}

void ListaAbastecimentos::AlterneRecebimento() {
    if (EmProcessamento) {
        MostreInformacao(QStringLiteral("Sistema ocupado comunicando com o módulo de automação. Aguarde o término para "
                                        "marcar um novo abastecimento!"));
        return;
    }
    if (linhaAtual < 0 || linhaAtual >= int(linhas.size())) return;
    const LinhaAbastecimento& l = linhas[size_t(linhaAtual)];
    if (l.indexfield() <= 0 || l.colunas[ColunaAbast::Valor].contains(QLatin1String("**")) ||
        !VerifiqueVendedorRFID(linhaAtual, true))
        return;
    EmProcessamento = true;
    const bool alternado = Qevo_InvertaStatusPagamentoAbastecimento(l.indexfield());
    EmProcessamento = false;
    if (PainelBicos* p = painelBicos(); alternado && p) {
        const int32_t id = l.indexfield();
        p->SoliciteRecarga();
        p->FB_RefreshInfo();
        p->AtualizeListaAbastecimentos(true);
        for (int i = 0; i < int(linhas.size()); ++i)
            if (linhas[size_t(i)].indexfield() == id) linhaAtual = i;
    }
    mudou();
}

namespace {

QString arquivoModoColuna2() {
    const EstadoMain& e = frmMain();
    return caminho(e.PastaDados, QStringLiteral("PCVLA-") + e.IdentificacaoPDV + QStringLiteral(".SET"));
}

}  // namespace

void ListaAbastecimentos::LeiaModoColuna2() {
    const QString linha = LeiaLinhaArquivo(encontreArquivo(arquivoModoColuna2()), 1).toUpper();
    if (linha.contains(QLatin1String("VENDEDOR N")))
        lHoraDia = QStringLiteral("Vendedor (nome)");
    else if (linha.contains(QLatin1String("VEND")))
        lHoraDia = QStringLiteral("Vendedor (código)");
    else
        lHoraDia = QStringLiteral("Hora/dia");
}

void ListaAbastecimentos::AltereModoColuna2() {
    if (!frmMain().BDAutConectado) return;
    QString linha;
    if (lHoraDia == QStringLiteral("Vendedor (código)")) {
        lHoraDia = QStringLiteral("Vendedor (nome)");
        linha = QStringLiteral("VENDEDOR NOME");
    } else if (lHoraDia == QLatin1String("Vendedor (nome)")) {
        lHoraDia = QStringLiteral("Hora/dia");
        linha = QStringLiteral("HORA/DIA");
    } else {
        lHoraDia = QStringLiteral("Vendedor (código)");
        linha = QStringLiteral("VENDEDOR");
    }
    GraveArquivoTexto(arquivoModoColuna2(), linha);
    if (PainelBicos* p = painelBicos()) p->AtualizeListaAbastecimentos(true);
    mudou();
}

// ------------------------------------------------------------------ owner

void ListaAbastecimentos::CupomParceiro(bool zumpy) {
    if (linhaAtual < 0 || linhaAtual >= int(linhas.size())) return;
    const LinhaAbastecimento& l = linhas[size_t(linhaAtual)];
    const int32_t id = l.indexfield();
    if (id <= 0 || l.colunas[ColunaAbast::Valor].contains(QLatin1String("**")) || !VerifiqueVendedorRFID(linhaAtual, true))
        return;
    const QStringList c = l.colunas;
    const QString valor = QString(c[ColunaAbast::Valor]).remove(u'$').remove(u'+').trimmed();
    bool feito = false;
    if (zumpy) {
        if (c[ColunaAbast::Owner].toInt() > 0) {
            MostreInformacao(QStringLiteral("ATENÇÃO\r\rO abastecimento selecionado já está associado a um cliente e NÃO "
                                            "poderá ser utilizado!"));
            return;
        }
        int32_t forma = 0;
        QString ppl;
        feito = TfrmZumpy_Venda::VendaCupomZumpy(c[ColunaAbast::Bico], c[ColunaAbast::Volume], c[ColunaAbast::Ppl], valor,
                                                 c[ColunaAbast::Indexfield], forma, ppl);
    } else {
        const PainelBicos* painel = painelBicos();
        const AbastecimentoBuffer* a = painel ? painel->abastecimento(id) : nullptr;
        const Valor cpf = a ? ReturnCPFFuncionario_ByCodigoPemu(a->VENDEDOR) : Valor();
        if (cpf <= Valor()) {
            MostreInformacao(QStringLiteral("ATENÇÃO\r\rO vendedor do abastecimento selecionado não possui CPF em seu "
                                            "cadastro e por isso NÃO poderá ser aplicado cupom de desconto!"));
            return;
        }
        feito = TfrmVendas_DescontoPromocional::ValideCupomDesconto(c[ColunaAbast::Bico], c[ColunaAbast::Volume],
                                                                   c[ColunaAbast::Ppl], valor, c[ColunaAbast::Indexfield], cpf);
    }
    if (feito && frmMain().BDAutConectado) TBDAut::instancia().RegistrarAlteracao();
    // The list again, on the same fueling.
    if (PainelBicos* p = painelBicos()) {
        p->SoliciteRecarga();
        p->FB_RefreshInfo();
        p->AtualizeListaAbastecimentos(true);
    }
    for (int i = 0; i < int(linhas.size()); ++i)
        if (linhas[size_t(i)].indexfield() == id) linhaAtual = i;
    mudou();
}

bool ListaAbastecimentos::ExibaProprietario(int32_t owner) {
    if (!telaVendas() || !frmMain().BDAutConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
    q->definaSQL(QStringLiteral("SELECT * FROM ABASTECIMENTO_OWNER WHERE INDEXFIELD = :OWNER"));
    q->parametro(QStringLiteral("OWNER"), owner);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    const QString tipo = q->campo(QStringLiteral("TIPO")).texto().trimmed();
    const auto texto = [&](const char* c) { return q->campo(QString::fromLatin1(c)).texto().trimmed(); };
    if (tipo == QLatin1String("S")) {
        painelProprietario = QStringLiteral("Abastecimento PAGO pelo SEM PARAR\rNSU da transação: ") + texto("SEMPARAR_NSU");
    } else if (tipo == QLatin1String("9") || tipo == QLatin1String("L")) {
        painelProprietario = QStringLiteral("Proprietário do abastecimento\rPlaca: ") + texto("PLACA") +
                             QStringLiteral("\rKm: ") + texto("KM") + QStringLiteral("\rE-Mail: ") + texto("EMAIL") +
                             QStringLiteral("\rEndereço / dados cupom fiscal: ") + texto("DADOS_ADICIONAIS");
    } else if (tipo == QLatin1String("1")) {
        painelProprietario = QStringLiteral("CARTÃO FIDELIDADE:\r") + texto("CARTAO_RFID");
    } else {
        return false;
    }
    mudou();
    return true;
}

bool ListaAbastecimentos::IdentifiqueProprietario(int32_t owner, int32_t produto) {
    TelaVendas* tela = telaVendas();
    if (!tela) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
    q->definaSQL(QStringLiteral("SELECT * FROM ABASTECIMENTO_OWNER WHERE INDEXFIELD = :OWNER"));
    q->parametro(QStringLiteral("OWNER"), owner);
    if (!frmMain().BDAutConectado || !BD().FB_OpenQuery(*q)) {
        MostreErro(QStringLiteral("ERRO SQL ao ler informações vinculadas ao abastecimento!"));
        return false;
    }
    if (q->eof()) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rInformações VINCULADAS ao abastecimento NÃO foram encontradas!"));
        return false;
    }
    const QString tipo = q->campo(QStringLiteral("TIPO")).texto().trimmed();
    if ((tipo == QLatin1String("9") || tipo == QLatin1String("S")) && tela->CupomAbertoNaTela()) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rO abastecimento selecionado está IDENTIFICADO! VENDA NÃO "
                                        "PERMITIDA pois o documento fiscal já esta aberto!"));
        return false;
    }
    if (tipo != QLatin1String("9") && tipo != QLatin1String("L")) return tipo == QLatin1String("1");
    const auto nulo = [&](const char* c) { return q->campo(QString::fromLatin1(c)).nulo(); };
    const auto texto = [&](const char* c) { return q->campo(QString::fromLatin1(c)).texto().trimmed(); };
    const QString placa = texto("PLACA"), km = nulo("KM") ? QString() : texto("KM"), info = texto("DADOS_ADICIONAIS");
    const int32_t codigoCliente = nulo("CLIENTE_COD") ? 0 : q->campo(QStringLiteral("CLIENTE_COD")).inteiro();
    const Valor ppl = q->campo(QStringLiteral("PPL")).valor();
    const int32_t formaPemu = q->campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro();
    q.reset();
    const auto preenchaCampos = [&] {
        if (!placa.isEmpty()) tela->DefinaCampo(CampoVenda::Placa, placa);
        if (!km.isEmpty() && km != QLatin1String("0")) tela->DefinaCampo(CampoVenda::Odometro, km);
        if (!info.isEmpty()) tela->DefinaCampo(CampoVenda::Info, info);
    };
    bool ok = false;
    if (codigoCliente > 0) {
        RegCliente cliente;
        if (!ReturnCliente_ByCodigoPemu(cliente, codigoCliente)) {
            MostreErro(QStringLiteral("ATENÇÃO\r\rO cadastro do cliente vinculado a este abastecimento NÃO foi "
                                      "encontrado! A venda será realizada SEM a identificacão do mesmo!"));
            tela->ClienteDoAbastecimento = true;
            ok = true;
        } else if (tela->ClienteSelected &&
                   tela->ClienteVenda.leia<"INDEXFIELD">() != cliente.leia<"INDEXFIELD">()) {
            MostreInformacao(QStringLiteral("ATENÇÃO\r\rCliente identificado no documento fiscal (") +
                             tela->ClienteVenda.leia<"NOME">().trimmed() + QStringLiteral(") DIFERENTE do identificado \r") +
                             QStringLiteral("no abastecimento (") + cliente.leia<"NOME">().trimmed() +
                             QStringLiteral(").\rVENDA NÃO PERMITIDA!"));
            return false;
        } else if (tela->ClienteSelected) {
            preenchaCampos();
            tela->ClienteDoAbastecimento = true;
            ok = true;
        } else {
            preenchaCampos();
            IdentifiqueClienteNaVenda(*tela, placa, false, info, cliente.leia<"CODIGO">().parteInteira());
            ok = tela->ClienteSelected && tela->ClienteVenda.leia<"INDEXFIELD">() == cliente.leia<"INDEXFIELD">();
            if (ok) tela->ClienteDoAbastecimento = true;
        }
    }
    // A discount coupon's holder is no customer of the station: the sale goes on without one.
    if (tipo == QLatin1String("L")) ok = true;
    preenchaCampos();
    // The partner's price per litre and payment form go to the fueling's item.
    if (produto >= 1 && ppl > Valor()) tela->PrecoFixoCombustivel = ppl;
    if (RegFormaPagamento forma; formaPemu >= 1 && ReturnFormaPagamento_ByCodigoPemu(formaPemu, forma))
        tela->FormaPagamentoDefinida = forma.leia<"INDEXFIELD">();
    return ok;
}

bool ListaAbastecimentos::DesvinculeCliente(int32_t id) {
    bool ok = false;
    if (frmMain().BDAutConectado) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
        q->definaSQL(QStringLiteral("UPDATE ABASTECIMENTOS SET OWNER = 0 WHERE INDEXFIELD = :ID"));
        q->parametro(QStringLiteral("ID"), id);
        ok = BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() >= 1;
    }
    if (ok) {
        TBDAut::instancia().RegistrarAlteracao();
        return true;
    }
    MostreMensagem(QStringLiteral("Erro SQL ao desvincular cliente do abastecimento!"));
    return false;
}
