#include "customers/pagamento/pagamento_cliente.h"

#include "cash/caixas.h"
#include "cash/lancamentos.h"
#include "cash/impressora_caixa.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/arquivo_substituto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_clientes.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

std::function<void(const char*)> g_passoPgto;

void passoPgto(const char* nome) {
    if (g_passoPgto) g_passoPgto(nome);
}

QString textoPgto(const char* t) { return QString::fromUtf8(t); }

constexpr quint32 AssinaturaNotaPgto = 0x50474331;  // "PGC1"

// The balance's and the printer's steps as the note keeps them: not begun, begun (the balance
// read just before its write, the supply sent), done.
enum EstadoPasso : qint32 { NaoIniciado = 0, Iniciado = 1, Feito = 2 };

struct NotaPgto {
    PagamentoCliente pagamento;
    qint32 registrosAntes = 0;
    qint32 lancamentosAntes = 0;
    qint32 saldo = NaoIniciado;
    qint64 saldoAntes = 0;
    qint32 suprimento = NaoIniciado;
};

QByteArray serialize(const NotaPgto& n) {
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << AssinaturaNotaPgto << n.pagamento.registro.bytes() << n.pagamento.lancamento.bytes() << qint32(n.pagamento.cliente)
      << qint64(n.pagamento.valorPago.bruto()) << qint64(n.pagamento.valor.bruto()) << n.registrosAntes << n.lancamentosAntes
      << n.saldo << n.saldoAntes << n.suprimento;
    return b;
}

bool graveNota(const NotaPgto& n) { return SubstituaArquivo(ArquivoPgtoClientePendente(), serialize(n)); }

bool leiaNota(NotaPgto& n) {
    QFile f(ArquivoPgtoClientePendente());
    if (!f.open(QIODevice::ReadOnly)) return false;
    QDataStream s(&f);
    quint32 assinatura = 0;
    QByteArray registro, lancamento;
    qint32 cliente = 0;
    qint64 pago = 0, valor = 0;
    s >> assinatura >> registro >> lancamento >> cliente >> pago >> valor >> n.registrosAntes >> n.lancamentosAntes >> n.saldo >>
        n.saldoAntes >> n.suprimento;
    if (s.status() != QDataStream::Ok || assinatura != AssinaturaNotaPgto || registro.size() != RegPagamentoCliente::Tamanho ||
        lancamento.size() != RegLancamentoCaixa::Tamanho)
        return false;
    n.pagamento.registro = RegPagamentoCliente::deBytes(registro);
    n.pagamento.lancamento = RegLancamentoCaixa::deBytes(lancamento);
    n.pagamento.cliente = cliente;
    n.pagamento.valorPago = Valor::deBruto(pago);
    n.pagamento.valor = Valor::deBruto(valor);
    return true;
}

// The records of the shift equal byte for byte to this one; -1 when the file cannot be read.
int registrosIguais(const RegPagamentoCliente& r) {
    if (!QFileInfo::exists(ArquivoPgtoClientes())) return 0;
    auto a = abraArquivoRegistros(ArquivoPgtoClientes(), RegPagamentoCliente::Tamanho, ModoAbertura::Leitura);
    if (!a) return -1;
    RegPagamentoCliente lido;
    int32_t p = BusqueRegistroPorChave(*a, r.chave(), lido);
    if (p < 0) return p == -1 ? 0 : -1;
    int n = 0;
    for (; p < a->quantidade(); ++p) {
        if (!a->posicione(p) || !a->leia(lido.dados())) return -1;
        if (lido.chave() != r.chave()) break;
        if (std::memcmp(lido.dados(), r.dados(), RegPagamentoCliente::Tamanho) == 0) ++n;
    }
    return n;
}

int lancamentosIguais(const RegLancamentoCaixa& r) {
    // A shift of the entries file before its first entry: none yet.
    if (r.leia<"CODIGO_CAIXA">() < PrimeiroCodigoTurnoTabela && !QFileInfo::exists(ArquivoLancamentos())) return 0;
    QList<RegLancamentoCaixa> lista;
    if (!LeiaLancamentosTurno(r.leia<"CODIGO_CAIXA">(), lista)) return -1;
    int n = 0;
    for (const RegLancamentoCaixa& l : std::as_const(lista))
        if (MesmoLancamentoCaixa(l, r)) ++n;
    return n;
}

const QString TravaPgto = QStringLiteral("MOVIMENTOCAIXA");

OpcoesTravaRede esperaPgto() {
    OpcoesTravaRede o;
    o.aguardar = true;
    return o;
}

void avisoNaoEncontrado() { MostreInformacao(textoPgto("Cliente não foi encontrado na base de dados para atualização de saldo!")); }

// The amount paid added to the balance whatever the option that sales obey. The balance read
// under the customers' lock is noted before the write: a till killed between the two finds the
// balance as noted (not credited) or as noted plus the payment (credited).
bool crediteSaldo(NotaPgto& n) {
    TravaCadastro trava(QStringLiteral("CLIENTES"));
    if (!trava.obtida()) {
        avisoNaoEncontrado();
        return false;
    }
    const Valor pago = n.pagamento.valorPago;
    bool notado = true, creditado = false, ambiguo = false;
    const int32_t r = RegraveRegistro<LayoutCliente>(ArquivoClientes(), n.pagamento.cliente, [&](RegCliente& c) {
        const Valor atual = c.leia<"SALDO">();
        if (n.saldo == Iniciado) {
            creditado = atual.bruto() == n.saldoAntes + pago.bruto();
            ambiguo = !creditado && atual.bruto() != n.saldoAntes;
            if (creditado || ambiguo) return false;
        } else {
            n.saldo = Iniciado;
            n.saldoAntes = atual.bruto();
            notado = graveNota(n);
            if (!notado) return false;
        }
        c.grave<"SALDO">(atual + pago);
        return true;
    });
    if (creditado) return true;
    if (ambiguo || !notado) {
        // Changed by someone else since the crash, or no note to tell a crash what was done: a
        // credit now could be one too many.
        frmMain().BDLog(textoPgto("Saldo do cliente ") + QString::number(n.pagamento.cliente) +
                            textoPgto(" não creditado pelo pagamento de ") + ValorToTexto(pago) + textoPgto(": a conferir."),
                        false);
        return false;
    }
    if (r < 0) {
        avisoNaoEncontrado();
        return false;
    }
    return true;
}

QString mensagemSuprimento(Valor v) {
    return textoPgto("ATENÇÃO\rErro ao imprimir comprovante de suprimento no valor de R$") + ValorToTexto(v) +
           textoPgto(" para recebimento do cliente. Faça a impressão do mesmo manualmente, utilizando a opção \"F7 - "
                     "Lançamentos de Caixa\" no menu \"Vendas\".");
}

// The steps the note does not have as done, each told when it fails.
ResultadoPgtoCliente complete(NotaPgto& n) {
    ResultadoPgtoCliente r;
    const PagamentoCliente& p = n.pagamento;
    {
        TravaArquivoControle trava(TravaPgto, esperaPgto());
        passoPgto("registro");
        const int registros = registrosIguais(p.registro);
        r.registro = registros < 0 ? int(ResultadoGravacao::ErroAberturaEspaco)
                     : registros <= n.registrosAntes ? int(GravePgtoCliente(p.registro))
                                                      : 0;
        passoPgto("lancamento");
        const int lancamentos = lancamentosIguais(p.lancamento);
        r.lancamento = lancamentos < 0 ? ResultadoLancamento::ErroTabela
                       : lancamentos <= n.lancamentosAntes ? GraveLancamentoCaixa(p.lancamento)
                                                            : 0;
    }
    if (r.registro != 0)
        MostreInformacao(textoPgto("Erro ao Salvar Informações do Pgto do Cliente em Disco! GUARDE O COMPROVANTE!"));
    if (r.lancamento != 0)
        MostreInformacao(textoPgto("Erro em Disco ao Salvar Lançamento no Caixa! GUARDE O COMPROVANTE COMO DOCUMENTO DA TRANSACAO!"));
    passoPgto("saldo");
    if (n.saldo != Feito) {
        r.saldo = crediteSaldo(n);
        passoPgto("saldo gravado");
        n.saldo = Feito;
        graveNota(n);
    }
    passoPgto("suprimento");
    if (n.suprimento != Feito && p.valor > Valor()) {
        if (n.suprimento == Iniciado) {
            // Sent before the crash: whether the printer took it only its paper tells.
            r.suprimento = false;
        } else {
            n.suprimento = Iniciado;
            r.suprimento = graveNota(n) && RegistreSuprimentoECF(p.valor);
            passoPgto("suprimento enviado");
        }
        n.suprimento = Feito;
        graveNota(n);
        if (!r.suprimento) MostreInformacao(mensagemSuprimento(p.valor));
    }
    passoPgto("fim");
    ApagueArquivo(ArquivoPgtoClientePendente());
    return r;
}

}  // namespace

void instalePassoPgtoCliente(std::function<void(const char*)> passo) { g_passoPgto = std::move(passo); }

QString ArquivoPgtoClientes() { return caminho(frmMain().PastaPDV, QStringLiteral("PGTO_CLIENTE.DAT")); }

QString ArquivoPgtoClientePendente() {
    return caminho(frmMain().PastaPDV, QStringLiteral("PGTO_CLIENTE_%1.PND").arg(frmMain().NumeroPDV));
}

uint8_t GravePgtoCliente(const RegPagamentoCliente& registro) { return GraveRegistroOrdenado(ArquivoPgtoClientes(), registro, true); }

PagamentoCliente MontePgtoCliente(int32_t turno, int32_t cliente, int32_t clientePemu, const QString& nome, int32_t forma,
                                  int32_t formaPemu, Valor pago, Valor desconto) {
    PagamentoCliente p;
    const QDateTime agora = relogio().agora();
    RegPagamentoCliente& r = p.registro;
    r.grave<"COD_CAIXA">(turno);
    r.grave<"DATA">(agora.toString(QStringLiteral("dd/MM/yyyy")));
    r.grave<"HORA">(agora.toString(QStringLiteral("HH:mm")));
    r.grave<"CLIENTE">(cliente);
    r.grave<"CLIENTE_CODPEMU">(clientePemu);
    r.grave<"CLIENTE_NOME">(nome.left(45));
    r.grave<"FORMAPG">(forma);
    r.grave<"FORMAPG_CODPEMU">(formaPemu);
    r.grave<"VALOR_PAGO">(pago);
    r.grave<"DESCONTO">(desconto);
    r.grave<"VALOR">(pago - desconto);
    RegLancamentoCaixa& l = p.lancamento;
    l.grave<"CODIGO_CAIXA">(turno);
    l.grave<"TIPO">(TipoLancamento::PagamentoConta);
    l.grave<"CODIGO_TIPO">(-1);
    l.grave<"VALOR">(pago - desconto);
    l.grave<"DC">(0);
    for (int i = 0; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
    l.grave<"OPERADOR">(Valor::deInteiro(-1));
    p.cliente = cliente;
    p.valorPago = pago;
    p.valor = pago - desconto;
    return p;
}

ResultadoPgtoCliente RegistrePgtoCliente(const PagamentoCliente& pagamento) {
    // A payment left by a crash goes first: its counts were taken before this one began.
    RecuperePgtoClientePendente();
    NotaPgto n;
    n.pagamento = pagamento;
    {
        TravaArquivoControle trava(TravaPgto, esperaPgto());
        n.registrosAntes = registrosIguais(pagamento.registro);
        n.lancamentosAntes = lancamentosIguais(pagamento.lancamento);
        passoPgto("nota");
        if (!trava || n.registrosAntes < 0 || n.lancamentosAntes < 0 || !graveNota(n)) {
            // Without the note a crash could not tell what was written: nothing is.
            ResultadoPgtoCliente r;
            r.anotado = false;
            r.registro = ResultadoGravacao::ErroEscrita;
            r.lancamento = ResultadoGravacao::ErroEscrita;
            r.saldo = r.suprimento = false;
            frmMain().BDLog(textoPgto("Pagamento de cliente não gravado: nota ") + ArquivoPgtoClientePendente() +
                                textoPgto(" não pôde ser escrita."),
                            false);
            MostreInformacao(textoPgto("Erro ao Salvar Informações do Pgto do Cliente em Disco! GUARDE O COMPROVANTE!"));
            return r;
        }
    }
    return complete(n);
}

bool RecuperePgtoClientePendente() {
    const QString arquivo = ArquivoPgtoClientePendente();
    if (!QFileInfo::exists(arquivo)) return false;
    NotaPgto n;
    if (!leiaNota(n)) {
        // SubstituaArquivo leaves a note whole or not at all; one that does not read is not ours.
        ApagueArquivo(arquivo + QStringLiteral(".BAD"));
        QFile::rename(arquivo, arquivo + QStringLiteral(".BAD"));
        frmMain().BDLog(textoPgto("Nota de pagamento de cliente ilegível posta de lado: ") + arquivo, false);
        return false;
    }
    complete(n);
    return true;
}

// --- The screen ----------------------------------------------------------------------------------

namespace {

QString valorTela(Valor v, int largura) { return ValorToTexto(v).rightJustified(largura, u' '); }

Valor valorDigitado(const QString& texto) {
    QString t = texto.trimmed();
    if (t.contains(u',')) t.remove(u'.');
    return TextoToValor(t);
}

}  // namespace

bool TelaPgtoClientes::Prepare(int32_t turno) {
    RecuperePgtoClientePendente();
    EstadoMain& e = frmMain();
    e.MostrarStatus(textoPgto("Obtendo Informações do Caixa, Aguarde..."));
    RegCaixaTotal t;
    RegCaixa caixa;
    FuncionarioCaixa f;
    const char* falha = nullptr;
    if (!CaixaTotalAberto(turno, t)) falha = "Não Foi Possível Abrir as Informações do Caixa Aberto Solicitado!";
    else if (!LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) falha = "Não Foi Possível Abrir as Informações do Caixa Solicitado!";
    else if (!cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), f))
        falha = "Não Foi Possível Abrir as Informações do Funcionário Responsável Pelo Caixa Solicitado!";
    e.MostrarStatus({});
    if (falha) {
        MostreInformacao(textoPgto(falha));
        return false;
    }
    turno_ = turno;
    Caixa = caixa.leia<"DESCRICAO">().trimmed();
    Func = f.Nome.trimmed();
    QStringList config;
    CarregueConfigINI(config);
    saldoVisivel = LeiaINI(QStringLiteral("Sistema - Configuracoes Gerais"), QStringLiteral("ExibirSaldo_PagamentodeCliente"), config) != u"N";
    return true;
}

void TelaPgtoClientes::definaCliente(const QString& t) {
    Cliente = t;
    clienteModificado_ = true;
}

void TelaPgtoClientes::limpeCodigos() {
    indice_ = codigoPemu_ = 0;
    Cod = CodPemu = QStringLiteral("0");
    foco = Campo::Cliente;
}

void TelaPgtoClientes::ClienteExit() {
    if (indice_ < 1) clienteModificado_ = true;
    if (!clienteModificado_) return;
    CNPJ.clear();
    TEL.clear();
    Saldo.clear();
    CONTATO.clear();
    saldoNegativo = false;
    const QString texto = Cliente.trimmed();
    int32_t indice = 0;
    if (!texto.isEmpty() && SoDigitos(texto)) {
        frmMain().MostrarStatus(textoPgto("Procurando Cliente, Aguarde..."));
        indice = ReturnIndexCliente_ByCodigo(TextoInteiroToValor(texto));
        frmMain().MostrarStatus({});
    }
    if (indice <= 0) indice = EscolhaCliente(texto);
    if (indice <= 0) {
        limpeCodigos();
        return;
    }
    RegCliente c;
    if (!ReturnCliente_ByIndex(c, indice)) {
        MostreMensagem(textoPgto("Não Foi Possível Ler Informações Sobre Este Cliente!"));
        limpeCodigos();
        return;
    }
    indice_ = c.leia<"INDEXFIELD">();
    codigoPemu_ = c.leia<"CODIGOPEMU">();
    Cliente = c.leia<"NOME">().trimmed();
    Cod = IntToStrZeros(8, indice_);
    CodPemu = IntToStrZeros(8, codigoPemu_);
    const QString cnpj = c.leia<"CNPJ">();
    const bool cpf = cnpj.isEmpty() || cnpj.at(0) == u' ';
    CNPJCPF = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    CNPJ = (cpf ? c.leia<"CPF">() : cnpj).trimmed();
    CONTATO = c.leia<"CONTATO">().trimmed();
    TEL = c.leia<"TELEFONE">().trimmed();
    const Valor saldo = c.leia<"SALDO">();
    Saldo = valorTela(saldo, 15);
    saldoNegativo = saldo < Valor();
    clienteModificado_ = false;
    foco = Campo::FormaPgto;
}

void TelaPgtoClientes::definaFormaPgto(const QString& t) {
    FormaPgto = t;
    formaModificada_ = true;
}

void TelaPgtoClientes::limpeValores() {
    ValorPago.clear();
    Desconto.clear();
    Valor_.clear();
}

void TelaPgtoClientes::FormaPgtoExit() {
    if (!formaModificada_ && FormaPG_Cod != 0) return;
    const QString texto = FormaPgto.trimmed();
    RegFormaPagamento forma;
    if (!texto.isEmpty() && SoDigitos(texto)) {
        if (!ReturnFormaPagamento_ByCodigo(TextoToInteiro(texto), forma)) {
            MostreMensagem(textoPgto("Nenhuma Forma de Pagamento Com Este Código Foi Encontrada!"));
            FormaPG_Cod = FormaPG_CODPEMU = 0;
            limpeValores();
            foco = Campo::FormaPgto;
            return;
        }
    } else {
        const int32_t indice = EscolhaFormaPagamento(texto, false, false, 0);
        if (indice <= 0) {
            FormaPgto.clear();
            FormaPG_Cod = FormaPG_CODPEMU = 0;
            limpeValores();
            foco = Campo::FormaPgto;
            return;
        }
        if (!ReturnFormaPagamento_ByIndex(indice, forma)) {
            MostreMensagem(textoPgto("Erro ao ler informações da forma de pagamento selecionada!"));
            FormaPG_Cod = FormaPG_CODPEMU = 0;
            foco = Campo::FormaPgto;
            return;
        }
    }
    // Customer and freight vouchers (and what follows them) do not settle an account.
    if (forma.leia<"CODIGOPEMU">() >= 1000) {
        MostreMensagem(textoPgto("O acerto de clientes não pode ser realizado com esta forma de pagamento!"));
        FormaPG_Cod = FormaPG_CODPEMU = 0;
        foco = Campo::FormaPgto;
        return;
    }
    FormaPgto = forma.leia<"DESCRICAO">().trimmed();
    FormaPG_Cod = forma.leia<"INDEXFIELD">();
    FormaPG_CODPEMU = forma.leia<"CODIGOPEMU">();
    formaModificada_ = false;
    foco = Campo::ValorPago;
}

void TelaPgtoClientes::definaValorPago(const QString& t) {
    ValorPago = t;
    Valor_.clear();
}

void TelaPgtoClientes::definaDesconto(const QString& t) {
    Desconto = t;
    Valor_.clear();
}

void TelaPgtoClientes::calculeValor() {
    const Valor desconto = valorDigitado(Desconto);
    if (desconto >= Valor()) Valor_ = valorTela(valorDigitado(ValorPago) - desconto, 15);
}

void TelaPgtoClientes::ValorPagoExit() {
    ValorPago = valorTela(valorDigitado(ValorPago), 15);
    calculeValor();
}

void TelaPgtoClientes::DescontoExit() {
    Desconto = valorTela(valorDigitado(Desconto), 11);
    calculeValor();
}

void TelaPgtoClientes::btnRegistrarClick() {
    if (resultado_ != 0) return;
    if (indice_ <= 0) {
        MostreInformacao(textoPgto("Entre Com o Código do Cliente Que Fará o Pagamento!"));
        foco = Campo::Cliente;
        return;
    }
    if (valorDigitado(Valor_) <= Valor()) {
        MostreInformacao(textoPgto("Valor a Ser Recebido Inválido!"));
        foco = Campo::ValorPago;
        return;
    }
    const Valor pago = valorDigitado(ValorPago), desconto = valorDigitado(Desconto);
    Valor_ = valorTela(pago - desconto, 15);
    EmitaBipe();
    if (MostreDialogoMensagem(TituloDaAplicacao(),
                              QStringLiteral("Confirma recebimento de R$ ") + Valor_.trimmed() + QStringLiteral(" do cliente \"") +
                                  PrimeirasMaiusculas(Cliente.trimmed()) + QStringLiteral("\"?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    frmMain().MostrarStatus(textoPgto("Registrando Pagamento, Aguarde..."));
    gravacao_ = RegistrePgtoCliente(
        MontePgtoCliente(turno_, indice_, codigoPemu_, Cliente.trimmed(), FormaPG_Cod, FormaPG_CODPEMU, pago, desconto));
    frmMain().MostrarStatus({});
    resultado_ = 1;
}

bool TelaPgtoClientes::FormKeyDown(int tecla, Qt::KeyboardModifiers) {
    switch (tecla) {
    case Qt::Key_F4: btnRegistrarClick(); return true;
    case Qt::Key_Escape: btnCancelarClick(); return true;
    default: return false;
    }
}
