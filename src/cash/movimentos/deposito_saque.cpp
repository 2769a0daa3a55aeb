#include "cash/movimentos/deposito_saque.h"

#include "cash/caixas.h"
#include "cash/clientes_caixa.h"
#include "cash/lancamentos.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/opcoes_retaguarda.h"
#include "data/records/layouts_caixas.h"

#include <QDate>
#include <QFile>

namespace {

std::function<void(const char*)> g_passoDepSaq;

void passoDepSaq(const char* nome) {
    if (g_passoDepSaq) g_passoDepSaq(nome);
}

bool opcaoVerdadeiraDepSaq(const QString& v) { return v.startsWith(u'T', Qt::CaseInsensitive); }

// Transactions of the station one at a time: between the look for a transaction's entry and its
// write another till must not enter the same one.
OpcoesTravaRede travaDepSaq() {
    OpcoesTravaRede o;
    o.aguardar = true;
    return o;
}

// The entry carries the transaction number in CODIGO_TIPO, which other movements leave at -1.
bool transacaoLancada(const QList<RegLancamentoCaixa>& lista, const RegLancamentoCaixa& l) {
    for (const RegLancamentoCaixa& x : lista)
        if (x.leia<"TIPO">() == l.leia<"TIPO">() && x.leia<"DC">() == l.leia<"DC">() &&
            x.leia<"CODIGO_TIPO">() == l.leia<"CODIGO_TIPO">())
            return true;
    return false;
}

// Enters the noted entry once and drops the note; 0 when entered (now or before).
int lanceNotaDepSaq(const RegLancamentoCaixa& l) {
    TravaArquivoControle trava(QStringLiteral("DEPSAQ"), travaDepSaq());
    if (!trava) return ResultadoLancamento::SemResposta;
    QList<RegLancamentoCaixa> lista;
    if (!LeiaLancamentosTurno(l.leia<"CODIGO_CAIXA">(), lista)) return ResultadoLancamento::ErroTabela;
    int r = ResultadoLancamento::Gravado;
    if (!transacaoLancada(lista, l)) {
        passoDepSaq("lancamento");
        r = GraveLancamentoCaixa(l);
    }
    if (r == ResultadoLancamento::Gravado) QFile::remove(ArquivoDepSaqPendente());
    return r;
}

QString diaSemanaDepSaq(const QDate& d) {
    static const char* const nomes[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    return QString::fromLatin1(nomes[d.dayOfWeek() - 1]);
}

}  // namespace

void instalePassoDepSaq(std::function<void(const char*)> passo) { g_passoDepSaq = std::move(passo); }

OpcoesDepSaq LeiaOpcoesDepSaq(const QStringList& linhas) {
    OpcoesDepSaq o;
    const QString ativo = QStringLiteral("OP76_ATIVARDEPSAQ="), saque = QStringLiteral("OP76_OPERACOESDESAQUE_HABILITADAS=");
    for (const QString& l : linhas) {
        if (l.startsWith(ativo, Qt::CaseInsensitive)) o.ativo = opcaoVerdadeiraDepSaq(l.mid(ativo.size()).trimmed());
        if (l.startsWith(saque, Qt::CaseInsensitive))
            o.saquesHabilitados = opcaoVerdadeiraDepSaq(l.mid(saque.size()).trimmed());
    }
    return o;
}

OpcoesDepSaq LeiaOpcoesDepSaq() {
    const QStringList linhas = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
    return LeiaOpcoesDepSaq(linhas);
}

QList<TarifaDepSaq> CarregueTarifas(const QStringList& resposta) {
    QList<TarifaDepSaq> lista;
    const QString chave = QStringLiteral("TARIFA.FORMAPG=");
    for (const QString& l : resposta) {
        if (!l.startsWith(chave)) continue;
        const QString campos = l.mid(chave.size());
        QStringList f;
        SepareCamposMinimo(DelimitadorCampos, campos, f, 4);
        TarifaDepSaq t;
        t.tipo = f[0].trimmed();
        t.tipoTaxa = TextoToInteiro(f[1].trimmed());
        t.taxa = TextoToValor(f[2].trimmed());
        t.dias = TextoToInteiro(f[3].trimmed());
        lista << t;
    }
    return lista;
}

bool CalculeTarifas(const QList<TarifaDepSaq>& tarifas, int tipoForma, int operacaoForma, int32_t prazoForma,
                    Valor deposito, CalculoDeposito& calculo) {
    calculo = CalculoDeposito();
    const auto encontre = [&](const char* tipo) -> const TarifaDepSaq* {
        for (const TarifaDepSaq& t : tarifas)
            if (t.tipo == QLatin1String(tipo)) return &t;
        return nullptr;
    };
    const TarifaDepSaq* t = nullptr;
    switch (tipoForma) {
        case 1:
        case 7: t = encontre("1"); break;
        case 2: t = encontre("2"); break;
        case 3: t = encontre("3"); break;
        case 4:
        case 5:
        case 6:
        case 8:
            if (operacaoForma == 1) t = encontre("4");
            else if (operacaoForma == 2) t = encontre("5");
            else if (operacaoForma == 0) t = encontre("4") ? encontre("4") : encontre("5");
            break;
        default: break;
    }
    if (!t) return false;
    const int32_t dias = std::max<int32_t>(0, prazoForma + t->dias);
    Valor taxa;
    if (deposito > Valor() && t->tipoTaxa == 1) {
        taxa = t->taxa;
    } else if (deposito > Valor() && t->tipoTaxa == 2) {
        // Exact product, rounded half up to the cent.
        const __int128 p = __int128(deposito.bruto()) * t->taxa.bruto();  // reais x 10^10
        const __int128 escala = __int128(100000000);
        const __int128 centavos = p >= 0 ? (p + escala / 2) / escala : -((-p + escala / 2) / escala);
        taxa = Valor::deBruto(int64_t(centavos) * 100);
    }
    calculo.taxas = taxa;
    calculo.liquido = deposito - taxa;
    QDate d = relogio().agora().date().addDays(dias);
    if (d.dayOfWeek() == 6) d = d.addDays(2);
    else if (d.dayOfWeek() == 7) d = d.addDays(1);
    calculo.dataCredito = d.toString(QStringLiteral("dd/MM/yyyy"));
    calculo.diaSemana = diaSemanaDepSaq(d);
    return true;
}

QString ArquivoDepSaqPendente() {
    return caminho(frmMain().PastaPDV, QStringLiteral("DEPSAQ_%1.PND").arg(frmMain().NumeroPDV));
}

int GraveLancamentoDepSaq(int32_t turno, bool saque, int64_t transacao, Valor valor, int32_t operadorPemu,
                          int32_t formaPagamento) {
    // The entry keeps the number in 32 bits; a larger one could not be told from another.
    if (transacao <= 0 || transacao > INT32_MAX) return ResultadoLancamento::ErroTabela;
    RegLancamentoCaixa l;
    l.grave<"CODIGO_CAIXA">(turno);
    l.grave<"TIPO">(saque ? TipoLancamento::Saida : TipoLancamento::Receita);
    l.grave<"CODIGO_TIPO">(int32_t(transacao));
    l.grave<"VALOR">(valor);
    l.grave<"DC">(saque ? 1 : 0);
    for (int i = 0; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
    if (!saque && formaPagamento >= 0) {
        l.grave<"FORMAPG">(formaPagamento, 0);
        l.grave<"VALOR_FORMAPG">(valor, 0);
    }
    l.grave<"OPERADOR">(Valor::deInteiro(operadorPemu));
    passoDepSaq("nota");
    if (!SubstituaArquivo(ArquivoDepSaqPendente(), QByteArray(l.dados(), RegLancamentoCaixa::Tamanho)))
        return ResultadoLancamento::ErroTabela;
    return lanceNotaDepSaq(l);
}

bool RecupereDepSaqPendente() {
    QFile f(ArquivoDepSaqPendente());
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.readAll();
    f.close();
    if (b.size() != RegLancamentoCaixa::Tamanho) {
        QFile::remove(ArquivoDepSaqPendente() + QStringLiteral(".BAD"));
        QFile::rename(ArquivoDepSaqPendente(), ArquivoDepSaqPendente() + QStringLiteral(".BAD"));
        return false;
    }
    return lanceNotaDepSaq(RegLancamentoCaixa::deBytes(b)) == ResultadoLancamento::Gravado;
}

// ---------------------------------------------------------------------------------------------

bool TelaDepSaq::Prepare(const OpcoesDepSaq& opcoes, int32_t turno) {
    if (!opcoes.ativo) {
        MostreInformacao(Utf8("Funcionalidade de depósito e saque encontra-se INATIVA! Ative-a no módulo gerencial."));
        return false;
    }
    opcoes_ = opcoes;
    turno_ = turno;
    RegCaixaTotal t;
    DescricaoCaixa_ = DescricaoCaixaBD(LeiaCaixaTotal(turno, t) ? t.leia<"CAIXA">() : 0);
    RecupereDepSaqPendente();
    return true;
}

void TelaDepSaq::definaCodigo(const QString& t) {
    if (t.toUpper() == CodVendedor_) return;
    CodVendedor_ = t.toUpper().left(3);
    VendedorNome_.clear();
    Senha_.clear();
    indiceVendedor_ = codigoPemuVendedor_ = 0;
}

void TelaDepSaq::CodVendedorExit() {
    VendedorNome_.clear();
    indiceVendedor_ = codigoPemuVendedor_ = 0;
    const int32_t codigo = TextoToInteiro(CodVendedor_.trimmed());
    int32_t indice = codigo > 0 ? cadastrosCaixa().indicePorCodigo(codigo) : 0;
    if (indice <= 0) indice = cadastrosCaixa().escolhaFuncionario(QString());
    if (indice <= 0) return CodVendedor_.clear(), mude();
    FuncionarioCaixa f;
    if (!cadastrosCaixa().funcionarioPorIndice(indice, f)) {
        MostreMensagem(Utf8("Erro ao ler informações do funcionário digitado!"));
        CodVendedor_.clear();
        return mude();
    }
    CodVendedor_ = IntToStrZeros(3, f.Codigo);
    VendedorNome_ = f.Nome;
    indiceVendedor_ = f.Index;
    codigoPemuVendedor_ = f.CodigoPemu;
    mude();
}

void TelaDepSaq::SenhaExit() {
    if (resultado_ != 0 || indiceVendedor_ <= 0 || Senha_.trimmed().isEmpty() ||
        cadastrosCaixa().confiraSenha(indiceVendedor_, Senha_.trimmed()))
        return;
    if (++tentativas_ < 3) return MostreMensagem(Utf8("Senha de acesso inválida!"));
    EmitaBipe();
    MostreDialogoMensagem(QString(), Utf8("ACESSO NEGADO!\r\rNúmero máximo de tentativas atingido!"), mtWarning, 0, mrOk,
                          mbOK);
    resultado_ = -1;
    mude();
}

bool TelaDepSaq::vendedorValido(bool mensagem) {
    if (indiceVendedor_ <= 0) {
        if (mensagem) MostreMensagem(Utf8("Selecione um funcionário para continuar!"));
        return false;
    }
    if (Senha_.trimmed().isEmpty() || !cadastrosCaixa().confiraSenha(indiceVendedor_, Senha_.trimmed())) {
        if (mensagem) MostreMensagem(Utf8("Senha de acesso inválida!"));
        return false;
    }
    return true;
}

void TelaDepSaq::limpeCartao() {
    resposta_.clear();
    tarifas_.clear();
    Nome_.clear(), Restricoes_.clear(), Pacote_.clear();
    clienteVinculado_ = ClienteCaixa();
    codigoClienteVinculado_ = 0;
    conta_ = 0;
    painel_ = Painel::Nenhum;
}

void TelaDepSaq::definaCartao(const QString& t) {
    const QString novo = t.toUpper().left(30);
    if (novo == Cartao_) return;
    Cartao_ = novo;
    limpeCartao();
    mude();
}

QString TelaDepSaq::chave(const QString& nome) const {
    const QString prefixo = nome + u'=';
    for (const QString& l : resposta_)
        if (l.startsWith(prefixo)) return l.mid(prefixo.size());
    return {};
}

Valor TelaDepSaq::valorChave(const QString& nome) const { return TextoToValor(chave(nome).trimmed()); }

QString TelaDepSaq::Documento() const {
    if (clienteVinculado_.Index > 0) {
        const QString v = ReturnSoDigitos(clienteVinculado_.Documento);
        return v.toLongLong() > 0 ? FormateCPFCNPJ(v) : QString();
    }
    const QString d = chave(QStringLiteral("DEPSAQ.CPFCNPJ")).trimmed();
    bool ok = false;
    return d.toLongLong(&ok) > 0 && ok ? FormateCPFCNPJ(d) : QString();
}

QString TelaDepSaq::Saldo() const { return ValorToTextoMilhar(2, valorChave(QStringLiteral("DEPSAQ.SALDO_FINANCEIRO"))); }

void TelaDepSaq::CartaoEnter() {
    if (resultado_ != 0) return;
    const QString cartao = Cartao_.trimmed();
    if (cartao.size() < 3) return MostreInformacao(Utf8("Informe o número do cartão com pelo menos 3 caracteres!"));
    limpeCartao();
    QStringList resposta;
    if (!retaguarda_ || !retaguarda_->consulte(cartao, resposta)) return mude();
    resposta_ = resposta;
    Nome_ = chave(QStringLiteral("DEPSAQ.TITULAR")).trimmed();
    Restricoes_ = chave(QStringLiteral("RESTRICOES_CODIGOS")).trimmed();
    bool ok = false;
    conta_ = chave(QStringLiteral("DEPSAQ.INDEXFIELD")).trimmed().toLongLong(&ok);
    if (!ok || conta_ < 0) conta_ = 0;
    if (chave(QStringLiteral("DEPSAQ.VINCULO_TIPO")).trimmed() == QLatin1String("1")) carregueClienteVinculado();
    mude();
}

// A card linked to a registered customer stands for that customer at the sale.
void TelaDepSaq::carregueClienteVinculado() {
    const int64_t codigo = chave(QStringLiteral("DEPSAQ.VINCULO_CODIGO")).trimmed().toLongLong();
    const int32_t indice = codigo > 0 ? IndiceClienteCaixaPorCodigo(Valor::deInteiro(codigo)) : 0;
    ClienteCaixa c;
    if (indice <= 0 || !LeiaClienteCaixa(indice, c)) {
        Restricoes_ = Utf8("CLIENTE NÃO ENCONTRADO NA BASE DE PDV");
        MostreErro(Utf8("ATENÇÃO\r\rO cadastro do cliente vinculado a este cartão NÃO foi encontrado na base de dados do "
                        "PDV. Entre em contato com a administração para maiores informações."));
        return;
    }
    clienteVinculado_ = c;
    codigoClienteVinculado_ = codigo;
    Nome_ = c.Nome.trimmed();
}

void TelaDepSaq::btnSaqueClick() {
    if (resultado_ != 0 || painel_ != Painel::Nenhum || !teclasTransacao()) return;
    if (!opcoes_.saquesHabilitados)
        return MostreInformacao(Utf8("ATENÇÃO\r\rOperações de SAQUE NÃO estão habilitadas para esta empresa! "
                                     "Informe-se com a administração."));
    if (valorChave(QStringLiteral("DEPSAQ.SALDO_FINANCEIRO")) <= Valor())
        return MostreErro(Utf8("ATENÇÃO\r\rSaldo insuficiente para realização de saques!"));
    ValorSaque_.clear(), SenhaCartao_.clear();
    painel_ = Painel::Saque;
    mude();
}

bool TelaDepSaq::senhaCartaoValida() {
    const QString guardada = chave(QStringLiteral("DEPSAQ.SENHA"));
    if (guardada.isEmpty()) return true;
    if (SenhaCartao_.trimmed().size() < 3) {
        ++tentativas_;
        MostreInformacao(Utf8("Informe a senha de autorização para esta transação!"));
        return false;
    }
    if (EmbaralheTextoComControle(SenhaCartao_.trimmed()) != guardada) {
        ++tentativas_;
        MostreInformacao(Utf8("Senha de autorização inválida! Certifique-se que digitou-a corretamente."));
        return false;
    }
    if (tentativas_ > 3) {
        MostreInformacao(Utf8("Número máximo de tentativas atingido! Processo abortado!"));
        resultado_ = -1;
        mude();
        return false;
    }
    return true;
}

void TelaDepSaq::registreSaque() {
    const Valor v = TextoToValor(ValorSaque_.trimmed());
    const auto limite = [](Valor x) { return ValorToTextoMilhar(2, x); };
    if (v <= Valor()) return MostreErro(Utf8("ATENÇÃO\r\rValor inválido para saque!"));
    if (v > valorChave(QStringLiteral("DEPSAQ.SALDO_FINANCEIRO")))
        return MostreErro(Utf8("ATENÇÃO\r\rO saldo atual é insuficiente para realização deste saque!"));
    const Valor restante = valorChave(QStringLiteral("TARIFA.LIMITE_SAQUE_RESTANTE"));
    if (v > restante) return MostreErro(Utf8("ATENÇÃO\r\rO limite restante para saque hoje é de R$ ") + limite(restante) + u'!');
    const Valor porOperacao = valorChave(QStringLiteral("TARIFA.LIMITE_SAQUE_POR_OPERACAO"));
    if (v > porOperacao) return MostreErro(Utf8("ATENÇÃO\r\rO limite de saque por operação é de R$ ") + limite(porOperacao) + u'!');
    if (!senhaCartaoValida()) return;
    if (MostreDialogoMensagem(QString(), Utf8("Confirma realização do saque no valor de R$ ") + limite(v) + u'?',
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    QStringList comprovante;
    const int64_t t = retaguarda_->saque(conta_, codigoPemuVendedor_, v, Utf8("SAQUE CAIXA \"") + DescricaoCaixa_ + u'"',
                                         turno_, comprovante);
    if (t <= 0) return;
    transacao_ = t;
    comprovante_ = comprovante;
    // The back office paid the customer: the cash leaves this drawer.
    const int r = GraveLancamentoDepSaq(turno_, true, t, v, codigoPemuVendedor_);
    if (r != ResultadoLancamento::Gravado)
        MostreErro(Utf8("ATENÇÃO\r\rO saque foi registrado pela administração (transação ") + QString::number(t) +
                   Utf8("), mas o lançamento no caixa falhou (") + QString::number(r) +
                   Utf8("). Ele será refeito na próxima abertura desta tela."));
    if (ImprimaComprovante) ImprimaComprovante(comprovante, QStringLiteral("COMPROVANTE_SAQUE.TXT"), Utf8("Comprovante de saque"));
    else TfrmShowMemo_ECF::MostreRelatorioLista(comprovante, QStringLiteral("COMPROVANTE_SAQUE.TXT"), Utf8("Comprovante de saque"), true);
    confirme();
}

void TelaDepSaq::btnDepositoClick() {
    if (resultado_ != 0 || painel_ != Painel::Nenhum || !teclasTransacao()) return;
    tarifas_ = CarregueTarifas(resposta_);
    bool temPacote = false;
    for (const QString& l : resposta_)
        if (l.startsWith(QLatin1String("TARIFA.NOME="))) temPacote = true;
    if (!temPacote) return MostreErro(Utf8("Erro ao ler informações de tarifas aplicadas ao depósito!"));
    Pacote_ = chave(QStringLiteral("TARIFA.NOME")).trimmed();
    formaCodigoPemu_ = formaIndice_ = 0;
    ValorDeposito_.clear();
    calculado_ = false;
    calculo_ = CalculoDeposito();
    painel_ = Painel::Deposito;
    mude();
}

void TelaDepSaq::definaForma(int32_t codigoPemu, int32_t indice, int tipo, int operacao, int32_t prazo,
                             const QString&) {
    formaCodigoPemu_ = formaIndice_ = 0;
    calculado_ = false;
    calculo_ = CalculoDeposito();
    if (codigoPemu >= 1000) return MostreMensagem(Utf8("Esta forma de pagamento NÃO pode ser utilizada para depósitos!"));
    if ((tipo == 4 || tipo == 5 || tipo == 6 || tipo == 8) && operacao != 1 && operacao != 2)
        return MostreErro(Utf8("ATENÇÃO\r\rO tipo de operação (CRÉDITO ou DÉBITO) deste cartão NÃO foi definido em seu "
                               "cadastro. Por favor, peça a administração que revise o cadastro, possibilitando sua "
                               "utilização."));
    formaCodigoPemu_ = codigoPemu;
    formaIndice_ = indice;
    formaTipo_ = tipo;
    formaOperacao_ = operacao;
    formaPrazo_ = prazo;
    recalcule();
}

void TelaDepSaq::definaValorDeposito(const QString& t) {
    ValorDeposito_ = t.trimmed();
    recalcule();
}

void TelaDepSaq::recalcule() {
    calculado_ = formaCodigoPemu_ > 0 &&
                 CalculeTarifas(tarifas_, formaTipo_, formaOperacao_, formaPrazo_, TextoToValor(ValorDeposito_), calculo_);
    if (!calculado_) calculo_ = CalculoDeposito();
    mude();
}

void TelaDepSaq::registreDeposito() {
    if (formaCodigoPemu_ <= 0) return MostreErro(Utf8("Informe uma forma de pagamento para o depósito!"));
    const Valor bruto = TextoToValor(ValorDeposito_);
    if (!calculado_ || calculo_.liquido <= Valor()) {
        if (calculado_ || formaTipo_ == 0) return MostreErro(Utf8("Informe um valor válido para o depósito!"));
        return MostreErro(Utf8("Esta forma de pagamento NÃO pode ser aceita em operações de depósito!"));
    }
    QString dadosCheque;
    if (formaTipo_ == 2 || formaTipo_ == 3) {
        // Without the cheque step no cheque deposit is taken.
        if (!etapaDeposito_)
            return MostreErro(Utf8("Esta forma de pagamento NÃO pode ser aceita em operações de depósito!"));
        // The cheque's own date is the back office's: the request carries the credit date shown.
        RegCaixaTotal t;
        QString data;
        if (!etapaDeposito_->determine(formaIndice_, bruto,
                                       CaixaTotalAberto(turno_, t) ? t.leia<"DATA_ABERTURA">() : QString(), data,
                                       dadosCheque))
            return;
    }
    QStringList comprovante;
    const int64_t t = retaguarda_->deposito(
        conta_, codigoPemuVendedor_, bruto, calculo_.taxas, calculo_.liquido, DataToDiaSerial(calculo_.dataCredito),
        Utf8("DEPÓSITO CAIXA \"") + DescricaoCaixa_ + u'"', turno_, formaCodigoPemu_, dadosCheque, comprovante);
    if (t <= 0) return;
    transacao_ = t;
    comprovante_ = comprovante;
    // The customer handed the whole deposit to this drawer; the fees are the back office's.
    const int r = GraveLancamentoDepSaq(turno_, false, t, bruto, codigoPemuVendedor_, formaIndice_);
    if (r != ResultadoLancamento::Gravado)
        MostreErro(Utf8("ATENÇÃO\r\rO depósito foi registrado pela administração (transação ") + QString::number(t) +
                   Utf8("), mas o lançamento no caixa falhou (") + QString::number(r) +
                   Utf8("). Ele será refeito na próxima abertura desta tela."));
    if (ImprimaComprovante)
        ImprimaComprovante(comprovante, QStringLiteral("COMPROVANTE_DEPOSITO.TXT"), Utf8("Comprovante de depósito"));
    else
        TfrmShowMemo_ECF::MostreRelatorioLista(comprovante, QStringLiteral("COMPROVANTE_DEPOSITO.TXT"),
                                               Utf8("Comprovante de depósito"), true);
    confirme();
}

void TelaDepSaq::btnRegistrarClick() {
    if (resultado_ != 0) return;
    if (painel_ == Painel::Nenhum) return confirme();
    // No transaction leaves the till before the seller is identified by his password.
    if (!retaguarda_ || !vendedorValido(true)) return;
    if (painel_ == Painel::Saque) registreSaque();
    else registreDeposito();
}

void TelaDepSaq::confirme() {
    if (restrito())
        return MostreInformacao(Utf8("ATENÇÃO\r\rSeleção do cliente NÃO permitida devido à restrições no cadastro. "
                                     "Informe-se com a administração."));
    if (!vendedorValido(true)) return;
    painel_ = Painel::Nenhum;
    // With no card consulted the screen stays as it is until cancelled.
    if (conta_ > 0) resultado_ = conta_;
    mude();
}

void TelaDepSaq::btnCancelClick() {
    if (resultado_ != 0) return;
    if (painel_ != Painel::Nenhum) {
        painel_ = Painel::Nenhum;
        return mude();
    }
    resultado_ = -1;
    mude();
}
