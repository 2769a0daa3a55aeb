// The header of the sales screen before the first item: the customer typed by code or plate or
// chosen in the list, his plates, the odometer, the seller of the sale, and the start of a stock
// transposition (the station selling to its own customer record at cost).
#include "common/campos.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "dfe/fila/dfe_log.h"
#include "payment/escolhas_pagamento.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "sales/cliente/identificacao_cliente.h"
#include "sales/paineis_item.h"
#include "sales/tela_vendas.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString ProcurandoCliente = QStringLiteral("Procurando cliente, aguarde...");

bool cabecalhoSoDigitos(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

// A plate is filled when it holds its seven letters and digits.
bool placaPreenchida(const QString& placa) {
    int n = 0;
    for (QChar c : placa)
        if (c.isLetterOrNumber()) ++n;
    return n >= 7;
}

QString semHifen(QString t) { return t.remove('-').remove(' '); }

void okAtencao(const QString& m) { TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), m, bdOk, mrOk, 0, 0, 0); }

// The back office's stock-transposition options (WC6169014.SET in the data folder, positional
// lines: 4 available, 5 only the employees of W61690933TE.DEF).
struct OpcoesTransposicao {
    bool Ativa = false;
    bool SomenteAutorizados = false;
};

OpcoesTransposicao CarregueOpcoesTransposicao() {
    OpcoesTransposicao o;
    QFile f(encontreArquivo(frmMain().PastaDados, QStringLiteral("WC6169014.SET")));
    if (!f.open(QIODevice::ReadOnly)) return o;
    const QStringList linhas = QString::fromLatin1(f.readAll()).split('\n');
    if (linhas.size() < 8) return o;
    const auto sim = [&linhas](int n) { return linhas.at(n - 1).trimmed().toUpper() == QLatin1String("T"); };
    o.Ativa = sim(4);
    o.SomenteAutorizados = sim(5);
    return o;
}

}  // namespace

// --- The customer -------------------------------------------------------------------------------

void TelaVendas::ClienteKeyPress(QChar& tecla) {
    if (tecla != u'\r') return;
    tecla = QChar();
    EdicaoVenda& cliente = edite(CampoVenda::Cliente);
    if (!cliente.modificado) {
        if (campo(CampoVenda::CNPJ).habilitado) focalize(CampoVenda::CNPJ);
        else if (campo(CampoVenda::Placa).habilitado) focalize(CampoVenda::Placa);
        return;
    }
    if (cliente.texto.trimmed().isEmpty()) {
        if (campo(CampoVenda::CodVendedor).habilitado) focalize(CampoVenda::CodVendedor);
        return;
    }
    QString t = cliente.texto.trimmed();
    if (configClientes().DigitoVerificadorCodigo && cabecalhoSoDigitos(QString(t).remove('-'))) t.remove('-');
    const bool porCodigo = cabecalhoSoDigitos(t);
    ClienteSelecionado.clear();
    if (porCodigo) IdentifiqueClientePorCodigo(t);
    else IdentifiqueClientePorPlaca(t);
    edite(CampoVenda::Cliente).modificado = false;
    if (!ClienteSelected) return;
    pnValeFrete_ = ClienteVenda.leia<"TIPO">() == TipoCliente::ValeFrete;
    ListePlacasCabecalho();
    focalize(placaPreenchida(texto(CampoVenda::Placa)) ? CampoVenda::Odometro : CampoVenda::Placa);
}

void TelaVendas::IdentifiqueClientePorCodigo(const QString& texto) {
    // Read as a number: leading zeros and a decimal part go.
    QString normalizado = texto.section(QRegularExpression(QStringLiteral("[.,]")), 0, 0);
    while (normalizado.size() > 1 && normalizado.startsWith('0')) normalizado.remove(0, 1);
    QString codigo = normalizado;
    if (configClientes().DigitoVerificadorCodigo) {
        if (normalizado.size() < 3) {
            mensagemUsuario_.clear();
            EscolhaClienteNaLista(normalizado);
            return;
        }
        codigo = normalizado.left(normalizado.size() - 2);
        if (normalizado.right(2) != ReturnCodigoVerificador(codigo, 2)) {
            mensagemUsuario_.clear();
            EscolhaClienteNaLista(codigo);
            return;
        }
    }
    mensagemUsuario_ = ProcurandoCliente;
    const Valor chave = codigo.size() <= 15 ? TextoInteiroToValor(codigo) : Valor();
    const int32_t indice = chave > Valor() ? ReturnIndexCliente_ByCodigo(chave) : 0;
    if (indice <= 0) {
        mensagemUsuario_.clear();
        EscolhaClienteNaLista(this->texto(CampoVenda::Cliente));
        return;
    }
    RegCliente r;
    if (!ReturnCliente_ByIndex(r, indice)) {
        mensagemUsuario_.clear();
        okAtencao(QStringLiteral("Não foi possível ler informações sobre este cliente!"));
        focalize(CampoVenda::Cliente);
        return;
    }
    PreenchaCabecalhoCliente(r, IdentificacaoCabecalho::Codigo, QString());
}

bool TelaVendas::IdentifiqueClienteCartaoDistribuidora(int32_t indice, const QString& placa, const QString& odometro,
                                                       bool modeloDFe) {
    RegCliente r;
    if (indice <= 0 || !ReturnCliente_ByIndex(r, indice)) return false;
    ClienteSelected = true;
    ClienteVenda = r;
    definaTexto(CampoVenda::Cliente, r.leia<"NOME">().trimmed());
    if (!placa.isEmpty()) definaTexto(CampoVenda::Placa, placa);
    if (!odometro.isEmpty()) definaTexto(CampoVenda::Odometro, odometro);
    definaTexto(CampoVenda::Info, FormateEnderecoCliente(r));
    if (modeloDFe) DefinaModeloDFeCliente(QStringLiteral("PASSO : 3"));
    mudou();
    return true;
}

void TelaVendas::DefinaModeloDFeCliente(const QString& passo) {
    EstadoMain& e = frmMain();
    if (!e.ModoDFe()) return;
    e.TipoDFe = e.TipoDFePadrao;
    if (ClienteSelected && ClienteExigeNFe(ClienteVenda.leia<"OPCOES">())) {
        e.TipoDFe = 0;
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ATENÇÃO - INFORMAÇÃO IMPORTANTE"),
            QStringLiteral("O cadastro deste cliente está definido para que seus consumos no PDV sejam registrados em nota "
                           "fiscal eletrônica (NFe - modelo 55).\r\rSistema automaticamente definido para emissão de NFe."),
            bdOk, mrOk, 0, 0, 0);
    }
    static const char* const modelos[] = {"NFe", "SAT", "NFCe"};
    DFe_GraveLog(e.MaquinaEmissoraDFe,
                 passo + QStringLiteral(" - Cliente selecionado: ") + ClienteVenda.leia<"NOME">().trimmed() + u'(' +
                     QString::number(ClienteVenda.leia<"INDEXFIELD">()) + u')' +
                     QStringLiteral(" frmVendas_Main.ClienteSelected: ") + (ClienteSelected ? u'T' : u'F') +
                     QStringLiteral(" frmMain.CFG_DFe_Modelo: ") +
                     QLatin1String(e.TipoDFe >= 0 && e.TipoDFe <= 2 ? modelos[e.TipoDFe] : ""));
    MostreModeloDFe();
}

void TelaVendas::IdentifiqueClientePorPlaca(const QString& texto) {
    mensagemUsuario_ = ProcurandoCliente;
    const int32_t indice = ReturnIndexCliente_ByPlaca(texto);
    if (indice <= 0) {
        mensagemUsuario_.clear();
        EscolhaClienteNaLista(texto);
        return;
    }
    RegCliente r;
    if (!ReturnCliente_ByIndex(r, indice)) {
        mensagemUsuario_.clear();
        MostreMensagem(QStringLiteral("Não foi possível ler informações sobre este cliente!"));
        focalize(CampoVenda::Cliente);
        return;
    }
    PreenchaCabecalhoCliente(r, IdentificacaoCabecalho::Placa, texto);
}

void TelaVendas::EscolhaClienteNaLista(const QString& texto) {
    ClienteSelected = false;
    ClienteDoAbastecimento = false;
    PrecosEspeciais.VendaPrazoRestrita = false;
    Cliente_VendaDeItemComPrecoEspecial = false;
    ClienteVenda.limpe();
    for (CampoVenda c : {CampoVenda::CNPJ, CampoVenda::IE}) {
        definaTexto(c, QString());
        habilite(c, false);
    }
    for (CampoVenda c : {CampoVenda::Placa, CampoVenda::Odometro}) definaTexto(c, QString());
    DescricaoVeiculo.clear();
    focalize(CampoVenda::Cliente);
    const int32_t indice = EscolhaCliente(texto);
    if (indice > 0) {
        definaTexto(CampoVenda::Cliente, QString());
        RegCliente r;
        if (!ReturnCliente_ByIndex(r, indice)) {
            MostreMensagem(QStringLiteral("Não Foi Possível Ler Informações Sobre Este Cliente!"));
            focalize(CampoVenda::Cliente);
            return;
        }
        PreenchaCabecalhoCliente(r, IdentificacaoCabecalho::Lista, QString());
        focalize(CampoVenda::Placa);
        return;
    }
    // An occasional consumer: his document and vehicle typed by hand.
    for (CampoVenda c : {CampoVenda::Placa, CampoVenda::Odometro, CampoVenda::CNPJ, CampoVenda::IE}) habilite(c, true);
    focalize(CampoVenda::CNPJ);
}

void TelaVendas::PreenchaCabecalhoCliente(const RegCliente& r, IdentificacaoCabecalho como, const QString& placaDigitada) {
    ClienteVenda = r;
    const QString nome = r.leia<"NOME">().trimmed();
    definaTexto(CampoVenda::Cliente, nome);
    ClienteSelected = true;
    Cliente_VendaDeItemComPrecoEspecial = false;
    if (como == IdentificacaoCabecalho::Codigo) ClienteSelecionado = nome;
    const QString cnpj = r.leia<"CNPJ">().trimmed(), cpf = r.leia<"CPF">().trimmed();
    if (CPFCNPJValido(cnpj)) {
        CNPJCPF_ = QStringLiteral("CNPJ");
        definaTexto(CampoVenda::CNPJ, cnpj);
    } else if (CPFCNPJValido(cpf)) {
        CNPJCPF_ = QStringLiteral("CPF");
        definaTexto(CampoVenda::CNPJ, cpf);
    }
    habilite(CampoVenda::CNPJ, false);
    habilite(CampoVenda::IE, false);
    definaTexto(CampoVenda::Info, FormateEnderecoCliente(r));
    definaTexto(CampoVenda::IE, r.leia<"IE">().trimmed());
    const QString placa = como == IdentificacaoCabecalho::Placa ? semHifen(placaDigitada) : semHifen(r.leia<"PLACA">());
    definaTexto(CampoVenda::Placa, IdentificacaoCliente::FormatePlaca(placa));
    const int32_t odometro = r.leia<"ODOMETRO">();
    definaTexto(CampoVenda::Odometro, odometro > 0 ? IntToStrZeros(8, odometro) : QString());
    habilite(CampoVenda::Placa, true);
    habilite(CampoVenda::Odometro, true);
    const Valor saldo = r.leia<"SALDO">(), limite = r.leia<"LIMITE">();
    if (r.leia<"SITUACAO">() == 1) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rCLIENTE BLOQUEADO!\rVenda à prazo NÃO permitida!"));
    } else if (limite > Valor() && limite <= (saldo < Valor() ? -saldo : saldo)) {
        TfrmMyTimerDialog::MostreInformacao(
            QStringLiteral("ATENÇÃO\r\rLIMITE DE CRÉDITO INSUFICIENTE!\rVenda à prazo NÃO permitida!"));
        // The copy is blocked: the on-credit payment is refused later.
        ClienteVenda.grave<"SITUACAO">(1);
    }
    mensagemUsuario_.clear();
}

// --- The customer's plates ---------------------------------------------------------------------

void TelaVendas::ListePlacasCabecalho() {
    ListaPlacas_Cliente_.clear();
    QStringList linhas;
    ListePlacasCliente(ClienteVenda.leia<"INDEXFIELD">(), linhas);
    const QString placa = semHifen(texto(CampoVenda::Placa));
    for (const QString& l : linhas) {
        const QString p = ReturnCampo(0, DelimitadorCampos, l), descricao = ReturnCampo(1, DelimitadorCampos, l);
        ListaPlacas_Cliente_.append({p, descricao});
        if (!placa.isEmpty() && semHifen(p) == placa) DescricaoVeiculo = descricao;
    }
    linhaPlacas_ = 0;
    listaPlacasVisivel_ = !ListaPlacas_Cliente_.isEmpty();
}

void TelaVendas::PlacaKeyDown(int& tecla) {
    if (!btnOpen_) {
        tecla = 0;
        return;
    }
    if ((tecla == Qt::Key_Up || tecla == Qt::Key_Down) && listaPlacasVisivel_) {
        tecla = 0;
        focalize(CampoVenda::ListaPlacas);
    }
}

void TelaVendas::ListaPlacasKeyDown(int& tecla) {
    if (tecla == Qt::Key_Up && linhaPlacas_ > 0) --linhaPlacas_;
    else if (tecla == Qt::Key_Down && linhaPlacas_ + 1 < ListaPlacas_Cliente_.size()) ++linhaPlacas_;
    else return;
    tecla = 0;
}

void TelaVendas::ListaPlacas_ClienteKeyPress(QChar& tecla) {
    if (tecla == u'\x1b') {
        tecla = QChar();
        focalize(configClientes().SomentePlacasCadastradas ? CampoVenda::Odometro : CampoVenda::Placa);
    } else if (tecla == u'\r') {
        tecla = QChar();
        if (linhaPlacas_ >= 0 && linhaPlacas_ < ListaPlacas_Cliente_.size()) {
            definaTexto(CampoVenda::Placa, IdentificacaoCliente::FormatePlaca(ListaPlacas_Cliente_.at(linhaPlacas_).first));
            DescricaoVeiculo = ListaPlacas_Cliente_.at(linhaPlacas_).second;
        }
        listaPlacasVisivel_ = false;
        focalize(CampoVenda::Odometro);
    }
}

// --- Odometer and seller -----------------------------------------------------------------------

void TelaVendas::OdometroExit() {
    bool ok = false;
    const int64_t km = texto(CampoVenda::Odometro).trimmed().toLongLong(&ok);
    definaTexto(CampoVenda::Odometro, ok && km > 0 && km <= 99999999 ? IntToStrZeros(8, km) : QString());
}

void TelaVendas::OdometroKeyPress(QChar& tecla) {
    if (tecla == u'\r') {
        tecla = QChar();
        if (campo(CampoVenda::CodVendedor).habilitado) focalize(CampoVenda::CodVendedor);
        else if (campo(CampoVenda::NumDoc).visivel) focalize(CampoVenda::NumDoc);
        else if (campo(CampoVenda::Info).habilitado) focalize(CampoVenda::Info);
        else focalize(CampoVenda::Cliente);
        return;
    }
    if (!tecla.isDigit() && tecla != u'\b') tecla = QChar();
}

void TelaVendas::CodVendedorKeyPress(QChar& tecla) {
    if (tecla != u'\r') return;
    tecla = QChar();
    if (campo(CampoVenda::NumDoc).visivel) focalize(CampoVenda::NumDoc);
    else if (campo(CampoVenda::IE).habilitado) focalize(CampoVenda::IE);
    else focalize(CampoVenda::Info);
}

void TelaVendas::CodVendedorExit() {
    if (ModoPREVenda) return;
    EdicaoVenda& e = edite(CampoVenda::CodVendedor);
    if (!e.modificado) return;
    NomeVendedorCupom_.clear();
    const auto esvazie = [this] {
        EdicaoVenda& c = edite(CampoVenda::CodVendedor);
        c.texto.clear();
        c.modificado = false;
    };
    const QString t = e.texto.trimmed();
    // The totalizers memorised at the pump panel open the sale with "***" while they are fresh.
    if (t == QLatin1String("***") &&
        EncerrantesDigitadosRecentes(frmMain().PastaTemp, turno_.Chave, relogio().agora())) {
        e.modificado = false;
        return;
    }
    bool numero = false;
    int32_t codigo = t.toInt(&numero);
    if (!numero || codigo <= 0) {
        const int32_t indice = EscolhaFuncionarioPagamento(QString());
        RegFuncionario f;
        if (indice <= 0 || !ReturnFuncionario_ByIndex(f, indice)) {
            esvazie();
            return;
        }
        codigo = f.leia<"CODIGO">();
    }
    for (;;) {
        e.texto = IntToStrZeros(3, codigo);
        const int32_t indice = ReturnIndexFuncionario_ByCodigo(codigo);
        RegFuncionario f;
        if (indice > 0) {
            if (!ReturnFuncionario_ByIndex(f, indice)) {
                MostreMensagem(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
                esvazie();
                if (campo(CampoVenda::CodVendedor).habilitado) focalize(CampoVenda::CodVendedor);
                return;
            }
            NomeVendedorCupom_ = f.leia<"NOME">().trimmed();
            VendedorVenda = {indice, f.leia<"CODIGO">(), f.leia<"CODIGOPEMU">(), NomeVendedorCupom_};
            VendedorIdentificado = true;
            e.texto = QString::number(codigo);
            e.modificado = false;
            return;
        }
        esvazie();
        const int32_t escolhido = EscolhaFuncionarioPagamento(QString());
        if (escolhido <= 0 || !ReturnFuncionario_ByIndex(f, escolhido)) {
            esvazie();
            return;
        }
        codigo = f.leia<"CODIGO">();
    }
}

// --- Stock transposition -----------------------------------------------------------------------

void TelaVendas::IniciarTransposicaoEstoque() {
    const OpcoesTransposicao opcoes = CarregueOpcoesTransposicao();
    if (!opcoes.Ativa) {
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Função não habilitada no sistema."), bdOk,
                                         mrOk, 0, 0, 0);
        return;
    }
    const ServicosVendas& sv = servicosVendas();
    const int32_t indice = sv.PecaLogin ? sv.PecaLogin(QStringLiteral("Transposição de estoque")) : 0;
    if (indice <= 0) return;
    RegFuncionario funcionario;
    if (!ReturnFuncionario_ByIndex(funcionario, indice)) {
        okAtencao("ATENÇÃO\r\rFuncionário CÓD. BD" + QString::number(indice) + " não localizado.");
        return;
    }
    if (opcoes.SomenteAutorizados) {
        QFile f(encontreArquivo(frmMain().PastaDados, QStringLiteral("W61690933TE.DEF")));
        if (!f.open(QIODevice::ReadOnly)) {
            okAtencao(QStringLiteral(
                "ATENÇÃO\r\rFalha na leitura das definições de permissões para registro de transposição de estoque."));
            return;
        }
        bool permitido = false;
        const int32_t codigoPemu = funcionario.leia<"CODIGOPEMU">();
        for (const QString& l : QString::fromLatin1(f.readAll()).split('\n')) {
            bool ok = false;
            if (l.trimmed().toInt(&ok) == codigoPemu && ok) permitido = true;
        }
        if (!permitido) {
            okAtencao(QStringLiteral(
                "ATENÇÃO\r\rO usuário informado não possui permissão para registro de transposição de estoque."));
            return;
        }
    }
    RegCliente posto;
    const QString documento = ReturnSoDigitos(frmMain().CNPJ);
    if (documento.isEmpty() || !ReturnCliente_ByCPFCNPJ(posto, TextoInteiroToValor(documento))) {
        okAtencao(QStringLiteral("ATENÇÃO\r\rNão foi possível encontrar o cliente relacionado ao posto ativo."));
        return;
    }
    const QString nome = posto.leia<"NOME">().trimmed();
    definaTexto(CampoVenda::Cliente, nome);
    const QString cnpj = posto.leia<"CNPJ">().trimmed(), cpf = posto.leia<"CPF">().trimmed();
    definaTexto(CampoVenda::CNPJ, CPFCNPJValido(cnpj) ? cnpj : CPFCNPJValido(cpf) ? cpf : QString());
    ClienteSelected = true;
    ClienteVenda = posto;
    ClienteSelecionado = "CLIENTE: " + nome;
    definaTexto(CampoVenda::Info, FormateEnderecoCliente(posto));
    definaTexto(CampoVenda::CodVendedor, QString::number(funcionario.leia<"CODIGO">()));
    edite(CampoVenda::CodVendedor).modificado = true;
    CodVendedorExit();
    if (CupomAbertoNaTela()) {
        okAtencao(QStringLiteral("ATENÇÃO\r\rExiste uma venda em andamento! Finalize-a antes de iniciar a operação de "
                                 "transposição de estoque!"));
        return;
    }
    QString descricao;
    FormaPagamentoPreSelecionada = ReturnFormaDinheiro(descricao);
    if (!pnTransposicaoEstoque_) {
        portaECFTransposicao_ = frmMain().PortaECF;
        tipoDFeTransposicao_ = frmMain().TipoDFe;
    }
    pnTransposicaoEstoque_ = true;
    // The transposition is an NF-e of the station to itself, never a coupon of the printer.
    frmMain().PortaECF = 0;
    frmMain().TipoDFe = 0;
    MostreModeloDFe();
    mudou();
}

void TelaVendas::EncerreTransposicaoEstoque() {
    if (!pnTransposicaoEstoque_) return;
    frmMain().PortaECF = portaECFTransposicao_;
    frmMain().TipoDFe = tipoDFeTransposicao_;
    pnTransposicaoEstoque_ = false;
}

void TelaVendas::AssumaVendedorPagamento(const QString& codigo, int32_t indice) {
    FuncionarioVenda f;
    if (TextoToInteiro(codigo.trimmed()) <= 0 || indice <= 0 || !FuncionarioPorIndice(indice, f)) return;
    definaTexto(CampoVenda::CodVendedor, QString::number(f.Codigo));
    NomeVendedorCupom_ = f.Nome;
    VendedorVenda = f;
    VendedorIdentificado = true;
    mudou();
}
