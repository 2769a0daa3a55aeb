#include "sales/seried/pagamento_serie_d.h"

#include "common/calendario.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "payment/config_pagamento.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/formas/formas_pagamento.h"

#include <algorithm>

namespace {

QString digitosSerieD(const QString& t) {
    QString r;
    for (QChar c : t)
        if (c.isDigit()) r += c;
    return r;
}

bool todoDigitosSerieD(const QString& t) {
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

void trace(const QString& texto) { frmMain().DebugPDVLog(texto); }

}  // namespace

PagamentoSerieD::PagamentoSerieD(ContextoPagamento& contexto, OpcoesSerieD opcoes)
    : c_(contexto), opcoes_(std::move(opcoes)) {}

// --- Set-up -----------------------------------------------------------------------------------

void PagamentoSerieD::FormShow() {
    for (int k = 0; k < 4; ++k) linhas[size_t(k)].visivel = k < std::clamp(c_.quantidadeFormas, 1, 4);
    ReinicieFormasPagamento();
    codVendedor = c_.vendedorCodigo;
    // The register's operator is proposed as the one who registers the invoice.
    if (!c_.responsavelCodigo.trimmed().isEmpty() && TextoToInteiro(c_.responsavelCodigo) > 0)
        codVendedor = c_.responsavelCodigo;
    if (!leiaVendedor(TextoToInteiro(codVendedor))) {
        MostreErro(QStringLiteral("Erro ao ler informações do funcionário!"));
        codVendedor.clear();
        foco_ = Campo::CodVendedor;
        mudou();
        return;
    }
    data = ReturnDataAtual();
    const int32_t ultimo = TextoToInteiro(LeiaUltimaSerieD(QStringLiteral("NUMERO")));
    if (ultimo > 0) {
        numeroSugerido_ = ultimo + 1;
        numero = QString::number(numeroSugerido_);
    }
    foco_ = Campo::Forma1;
    timerDinheiro_ = c_.emissaoAutomatica && c_.formaPagamentoDefinida <= 0;
    timerPreDefinida_ = c_.formaPagamentoDefinida > 0;
    timerVale_ = configPagamento().ObrigarValeClienteIdentificado;
    mudou();
}

// --- Automatic modes --------------------------------------------------------------------------

void PagamentoSerieD::Timer_FechamentoAutomaticoDinheiro() {
    timerDinheiro_ = false;
    if (encerrado()) return;
    Linha& l = linhas[0];
    l.forma = c_.tipoModuloAutomacao == 16 ? QStringLiteral("999") : QString::number(ReturnIndexFormaDinheiro());
    foco_ = Campo::Forma1;
    if (!FormaEnter(1)) return mudou();
    l.valor = ValorToTexto(c_.subTotal);
    ValorExit(1);
    LimpeFilaTeclado();
    LimpeFilaMouse();
    btnOkClick();
}

void PagamentoSerieD::Timer_FormaPGPreDefinida() {
    timerPreDefinida_ = false;
    RegFormaPagamento f;
    if (!encerrado() && ReturnFormaPagamento_ByIndex(c_.formaPagamentoDefinida, f)) {
        linhas[0].forma = QString::number(f.leia<"CODIGOID">());
        foco_ = Campo::Forma1;
        if (FormaEnter(1)) {
            linhas[0].valor = ValorToTextoMilhar(2, total_);
            for (Linha& l : linhas) l.formaSomenteLeitura = true;
            for (int k = 1; k < 4; ++k) linhas[size_t(k)].valorSomenteLeitura = true;
        }
    }
    // The window blocked the input while the form was applied.
    DesbloqueieTecladoMouse();
    mudou();
}

void PagamentoSerieD::Timer_PagamentoViaVALE() {
    timerVale_ = false;
    RegFormaPagamento f;
    if (encerrado() || !c_.cliente.identificado || c_.cliente.tipo != 0 || !ReturnFormaValeCliente(f)) return;
    // Put there without the contingency check: the voucher reaches line 1 only this way.
    Linha& l = linhas[0];
    l.indice = f.leia<"INDEXFIELD">();
    l.descricao = f.leia<"DESCRICAO">().trimmed();
    l.forma = l.descricao;
    l.descricaoFiscal = f.leia<"DESCRICAOFISCAL">().trimmed();
    l.formaSomenteLeitura = l.valorSomenteLeitura = true;
    l.valor = ValorToTextoMilhar(2, c_.subTotal + c_.descAcres);
    l.dataDeposito = ReturnDataAtual();
    l.cheque.clear();
    for (int k = 1; k < 4; ++k) linhas[size_t(k)].visivel = false;
    AtualizeTroco();
    foco_ = Campo::Ok;
    mudou();
}

bool PagamentoSerieD::leiaVendedor(int32_t codigo) {
    vendedorNome_.clear();
    vendedorIndice_ = -1;
    vendedorPemu_ = 0;
    const int32_t indice = codigo > 0 ? ReturnIndexFuncionario_ByCodigo(codigo) : -1;
    RegFuncionario f;
    if (indice < 0 || !ReturnFuncionario_ByIndex(f, indice)) return false;
    vendedorNome_ = f.leia<"NOME">().trimmed();
    vendedorIndice_ = indice;
    vendedorPemu_ = f.leia<"CODIGOPEMU">();
    return true;
}

// --- Header -----------------------------------------------------------------------------------

bool PagamentoSerieD::EntreCabecalho() {
    if (!opcoes_.PedirSenhaEspecial || senhaEspecialDada_) return true;
    if (!opcoes_.SenhaEspecial.isEmpty() &&
        TfrmSenha_Func::PecaSenha(opcoes_.SenhaEspecial,
                                  QStringLiteral("Entre com a senha especial para alteração dos campos da nota fiscal"))) {
        senhaEspecialDada_ = true;
        return true;
    }
    foco_ = Campo::Forma1;
    mudou();
    return false;
}

void PagamentoSerieD::DataExit() {
    data = AjusteData(data);
    mudou();
}

bool PagamentoSerieD::VerifiqueNumeroNota() {
    const int32_t n = TextoToInteiro(digitosSerieD(numero));
    if (n <= 0) {
        MostreInformacao(QStringLiteral("Informe o número da Nota Fiscal Série D"));
        foco_ = Campo::Numero;
        return false;
    }
    if (numeroSugerido_ > 0) {
        QString pergunta;
        if (n < numeroSugerido_)
            pergunta = QStringLiteral("O número informado da nota é inferior ao número da última nota emitida (") +
                       QString::number(numeroSugerido_ - 1) + ')';
        else if (n > numeroSugerido_ + 1)
            pergunta = QStringLiteral("O número informado da nota é superior ao número sugerido para a nota atual (") +
                       QString::number(numeroSugerido_) + ')';
        if (!pergunta.isEmpty() &&
            MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  pergunta + '\r' + QStringLiteral("Deseja prosseguir com o número informado?"),
                                  mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes) {
            foco_ = Campo::Numero;
            return false;
        }
    }
    return true;
}

// --- Consumer ---------------------------------------------------------------------------------

void PagamentoSerieD::digiteCliente(const QString& texto) {
    cliente = texto.toUpper();
    consumidor_ = Consumidor();
    cnpj.clear();
    rotuloCNPJ = QStringLiteral("CNPJ / CPF :");
}

void PagamentoSerieD::preenchaDoCliente(const RegCliente& r, bool porCodigo) {
    consumidor_.registrado = true;
    consumidor_.cliente = r;
    cliente = r.leia<"NOME">().trimmed();
    const QString docCnpj = digitosSerieD(r.leia<"CNPJ">()), docCpf = digitosSerieD(r.leia<"CPF">());
    if (porCodigo) {
        rotuloCNPJ = docCnpj.isEmpty() ? QStringLiteral("CPF :") : QStringLiteral("CNPJ :");
        cnpj = docCnpj.isEmpty() ? FormateCPFCNPJ(docCpf) : FormateCPFCNPJ(docCnpj);
    } else if (CPFCNPJValido(docCnpj)) {
        rotuloCNPJ = QStringLiteral("CNPJ :");
        cnpj = FormateCPFCNPJ(docCnpj);
    } else if (CPFCNPJValido(docCpf)) {
        rotuloCNPJ = QStringLiteral("CPF :");
        cnpj = FormateCPFCNPJ(docCpf);
    }
    const QString p = r.leia<"PLACA">();
    placa = (p.left(3) + p.mid(4, 5)).trimmed();
    const int32_t km = r.leia<"ODOMETRO">();
    odometro = km > 0 ? IntToStrZeros(8, km) : QString();
    foco_ = Campo::Placa;
}

void PagamentoSerieD::ClienteEnter() {
    const QString texto = cliente.trimmed();
    if (texto.isEmpty()) {
        foco_ = Campo::CNPJ;
        mudou();
        return;
    }
    RegCliente r;
    if (todoDigitosSerieD(texto)) {
        const int32_t indice = ReturnIndexCliente_ByCodigo(Valor::deInteiro(texto.toLongLong()));
        if (indice >= 0) {
            if (!ReturnCliente_ByIndex(r, indice)) {
                MostreInformacao(QStringLiteral("Não Foi Possível Ler Informações Sobre Este Cliente!"));
                foco_ = Campo::Cliente;
            } else {
                preenchaDoCliente(r, true);
            }
            mudou();
            return;
        }
    } else {
        const QString semTraco = QString(texto).remove('-');
        const int32_t indice = ReturnIndexCliente_ByPlaca(semTraco);
        if (indice >= 0) {
            if (!ReturnCliente_ByIndex(r, indice)) {
                MostreInformacao(QStringLiteral("Não foi possível ler informações sobre este cliente!"));
                foco_ = Campo::Cliente;
                mudou();
                return;
            }
            preenchaDoCliente(r, false);
            placa = semTraco;
            if (r.leia<"SITUACAO">() == 1) {
                MostreInformacao(QStringLiteral("ATENÇÃO\r\rCLIENTE BLOQUEADO!\rVenda à prazo NÃO permitida!"));
            } else if (r.leia<"LIMITE">().bruto() > 0 &&
                       r.leia<"LIMITE">().bruto() <= std::abs(r.leia<"SALDO">().bruto())) {
                MostreInformacao(QStringLiteral("ATENÇÃO\r\rLIMITE DE CRÉDITO INSUFICIENTE!\rVenda à prazo NÃO permitida!"));
                consumidor_.cliente.grave<"SITUACAO">(int16_t(1));
            }
            mudou();
            return;
        }
    }
    // Nobody by that code or plate: the pick list, or the name as a free consumer.
    const int32_t escolhido = EscolhaCliente(texto);
    if (escolhido < 0) {
        consumidor_ = Consumidor();
        foco_ = Campo::CNPJ;
    } else if (!ReturnCliente_ByIndex(r, escolhido)) {
        MostreInformacao(QStringLiteral("Não Foi Possível Ler Informações Sobre Este Cliente!"));
        foco_ = Campo::Cliente;
    } else {
        preenchaDoCliente(r, false);
    }
    mudou();
}

void PagamentoSerieD::CNPJExit() {
    rotuloCNPJ = QStringLiteral("CNPJ / CPF :");
    const QString d = digitosSerieD(cnpj);
    if (CPFCNPJValido(d)) {
        rotuloCNPJ = ReturnTipoDocumento(d) + QStringLiteral(" :");
        cnpj = FormateCPFCNPJ(d);
    } else {
        cnpj.clear();
    }
    mudou();
}

bool PagamentoSerieD::VerifiqueCPFCNPJ() {
    const QString d = digitosSerieD(cnpj);
    if (d.isEmpty()) return true;
    if (!CPFCNPJValido(d)) {
        MostreInformacao(QStringLiteral("CPF/CNPJ inválido."));
        foco_ = Campo::CNPJ;
        return false;
    }
    return true;
}

// --- Payment sheet ----------------------------------------------------------------------------

Valor PagamentoSerieD::TotalRecebido() const {
    Valor v;
    for (const Linha& l : linhas)
        if (l.indice >= 0) v += TextoToValor(l.valor);
    return v;
}

void PagamentoSerieD::AtualizeTroco() { troco_ = TotalRecebido() - total_; }

void PagamentoSerieD::ReinicieFormasPagamento() {
    naoAceitaTroco_ = false;
    total_ = c_.subTotal + c_.descAcres;
    for (Linha& l : linhas) {
        const bool visivel = l.visivel;
        l = Linha();
        l.visivel = visivel;
    }
    troco_ = Valor() - total_;
    foco_ = Campo::Forma1;
    mudou();
}

void PagamentoSerieD::FormaEntra(int linha) {
    Linha& l = linhas[size_t(linha - 1)];
    l.dataDeposito.clear();
    if (linha > 1 && linhas[size_t(linha - 2)].forma.trimmed().isEmpty()) ReinicieFormasPagamento();
}

bool PagamentoSerieD::FormaEnter(int linha) {
    Linha& l = linhas[size_t(linha - 1)];
    const QString texto = l.forma.trimmed();
    RegFormaPagamento f;
    if (!todoDigitosSerieD(texto) || !ReturnFormaPagamento_ByCodigo(TextoToInteiro(texto), f)) {
        MostreInformacao(QStringLiteral("Nenhuma forma de pagamento com este código foi encontrada!"));
        return false;
    }
    const QString codigo = QLatin1Char('|') + QString::number(f.leia<"CODIGOPEMU">()) + QLatin1Char('|');
    if (QStringLiteral("|1000|1001|1002|").contains(codigo)) {
        MostreErro(QStringLiteral("ATENÇÃO\rA forma de pagamento selecionada NÃO pode ser utilizada em modo de CONTINGÊNCIA!"));
        return false;
    }
    l.indice = f.leia<"INDEXFIELD">();
    l.descricao = f.leia<"DESCRICAO">().trimmed();
    l.descricaoFiscal = f.leia<"DESCRICAOFISCAL">().trimmed();
    if (!naoAceitaTroco_) naoAceitaTroco_ = f.leia<"NAOACEITATROCO">();
    foco_ = valor(linha);
    ValorEntra(linha);
    mudou();
    return true;
}

void PagamentoSerieD::ValorEntra(int linha) {
    for (int k = 1; k <= linha; ++k)
        if (linhas[size_t(k - 1)].forma.trimmed().isEmpty()) {
            ReinicieFormasPagamento();
            return;
        }
    Linha& l = linhas[size_t(linha - 1)];
    if (TextoToValor(l.valor).bruto() <= 0) {
        Valor resto = total_ - TotalRecebido();
        if (resto.bruto() < 0) resto = Valor();
        l.valor = ValorToTextoMilhar(2, resto);
    }
}

bool PagamentoSerieD::DetermineDataDeposito(int linha, Valor valor) {
    Linha& l = linhas[size_t(linha - 1)];
    RegFormaPagamento f;
    if (!ReturnFormaPagamento_ByIndex(l.indice, f)) return false;
    const int tipo = f.leia<"TIPO">();
    const int prazo = f.leia<"PRAZO">();
    if (tipo == 1) {
        const QString base = DataValida(c_.dataCaixa) ? c_.dataCaixa : ReturnDataAtual();
        l.dataDeposito = prazo > 0 ? SomeDiasData(base, prazo) : base;
        return true;
    }
    QString dataDeposito = prazo > 0 ? SomeDiasData(ReturnDataAtual(), prazo) : ReturnDataAtual();
    const bool cheque = tipo == 2 || tipo == 3 || tipo < 1 || tipo > 8;
    if (cheque && configPagamento().CadastrarCheques && c_.servicos.informeCheques) {
        QString cheques, resultado;
        if (!c_.servicos.informeCheques(l.indice, valor, cheques, resultado)) {
            l.cheque.clear();
            return false;
        }
        l.cheque = cheques;
    }
    const bool perguntar = cheque ? configPagamento().PermitirMudancaDataDeposito : f.leia<"TIPOPRAZO">() == 1;
    if (perguntar && c_.servicos.informeDataDeposito &&
        !c_.servicos.informeDataDeposito(f.leia<"DESCRICAO">().trimmed(), dataDeposito, valor))
        return false;
    l.dataDeposito = dataDeposito.left(10);
    return true;
}

void PagamentoSerieD::ValorExit(int linha) {
    Linha& l = linhas[size_t(linha - 1)];
    if (linha > 1 && l.indice < 0) return;
    const Valor v = TextoToValor(l.valor);
    const auto descarte = [&] {
        if (linha == 1) {
            ReinicieFormasPagamento();
        } else {
            l.indice = -1;
            l.valor.clear();
            foco_ = forma(linha);
        }
        mudou();
    };
    if (v.bruto() <= 0) return descarte();
    l.valor = ValorToTextoMilhar(2, v);
    if (l.dataDeposito.isEmpty() && !DetermineDataDeposito(linha, v)) return descarte();
    AtualizeTroco();
    if (linha < 4 && linhas[size_t(linha)].visivel && TotalRecebido() < total_)
        foco_ = forma(linha + 1);
    else
        foco_ = Campo::CodVendedor;
    mudou();
}

// --- Operator ---------------------------------------------------------------------------------

void PagamentoSerieD::digiteCodVendedor(const QString& texto) {
    codVendedor = texto;
    vendedorNome_.clear();
    vendedorIndice_ = -1;
    vendedorPemu_ = 0;
    senha.clear();
}

void PagamentoSerieD::CodVendedorExit() {
    const int32_t codigo = TextoToInteiro(codVendedor.trimmed());
    if (codigo <= 0 || !leiaVendedor(codigo)) {
        if (codigo > 0) MostreErro(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
        codVendedor.clear();
        foco_ = Campo::CodVendedor;
        mudou();
        return;
    }
    codVendedor = IntToStrZeros(3, codigo);
    foco_ = Campo::Senha;
    mudou();
}

bool PagamentoSerieD::VerifiqueVendedor() {
    if (vendedorPemu_ <= 0) {
        MostreInformacao(QStringLiteral("Identifique o(a) vendedor(a) responsável pelo registro da nota fiscal!"));
        foco_ = Campo::CodVendedor;
        return false;
    }
    if (opcoes_.UsuariosRestritos && !opcoes_.UsuariosPermitidos.contains(vendedorPemu_)) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rO(a) usuário(a) \"") + vendedorNome_ +
                         QStringLiteral("\" NÃO está habilitado(a) para o registro de notas fiscais série D no sistema!") +
                         '\r' + QStringLiteral("Informe-se com seu gerente como proceder."));
        foco_ = Campo::CodVendedor;
        return false;
    }
    if (senha.trimmed().isEmpty()) {
        MostreErro(QStringLiteral("Informe uma senha válida."));
        foco_ = Campo::Senha;
        return false;
    }
    if (!ConfiraSenhaFuncionario(vendedorIndice_, senha.trimmed().toUpper())) {
        MostreErro(QStringLiteral("Senha incorreta/inválida!"));
        foco_ = Campo::Senha;
        return false;
    }
    return true;
}

// --- Confirmation -----------------------------------------------------------------------------

bool PagamentoSerieD::btnOkEnter() {
    troco_ = ArredondeValor(2, TotalRecebido() - total_);
    if (troco_.bruto() < 0) {
        MostreInformacao(QStringLiteral("Valores relacionados não atingem o total do cupom fiscal!\rRedigite-os corretamente."));
        ReinicieFormasPagamento();
        return false;
    }
    const bool exigeVendedor = configPagamento().ExigirIdentificacaoVendedor && !c_.somenteCombustiveis;
    if (exigeVendedor && vendedorNome_.isEmpty()) {
        MostreInformacao(QStringLiteral("Identifique o(a) vendedor(a) responsável pela venda!"));
        foco_ = Campo::CodVendedor;
        mudou();
        return false;
    }
    foco_ = Campo::Ok;
    mudou();
    return true;
}

bool PagamentoSerieD::VerifiqueRegrasPagamento() {
    if (!DataValida(data)) {
        MostreInformacao(QStringLiteral("Data de emissão da nota fiscal inválida!"));
        foco_ = Campo::Data;
        return false;
    }
    const int32_t dia = DataToDiaSerial(data), hoje = ReturnDiaSerialHoje();
    const auto recuse = [&](const QString& texto) {
        MostreInformacao(texto);
        data = ReturnDataAtual();
        foco_ = Campo::Data;
        return false;
    };
    if (dia > hoje) return recuse(QStringLiteral("A data de emissão da nota fiscal NÃO pode ser superior a data atual!"));
    if (dia < hoje - 7)
        return recuse(QStringLiteral("Somente notas fiscais emitidas a no máximo 7 dias podem ser registradas no seu caixa!"));
    RegFormaPagamento vale;
    if (!ReturnFormaValeCliente(vale)) return true;
    if (troco_ > Valor::deInteiro(10000)) {
        EmitaBipe();
        return MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                     QStringLiteral("Valor de troco para este pagamento: R$ ") + ValorToTextoMilhar(2, troco_) +
                                         QStringLiteral(".\r\rVerifique se os valores informados nas formas de pagamento "
                                                        "recebidas estão realmente corretos!\rValores corretos?"),
                                     mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
    }
    return true;
}

bool PagamentoSerieD::Registre_Formas_PG_EmDisco() {
    const QString passo = QStringLiteral("TfrmVendas_PgtoSerieD.Registre_Formas_PG_EmDisco: Passo.");
    trace(passo + '1');
    RegCupom cabecalho = c_.buffer ? c_.buffer->cabecalho() : RegCupom();
    trace(passo + '4');
    for (int k = 0; k < 4; ++k) {
        const Linha& l = linhas[size_t(k)];
        const bool comForma = l.indice >= 0;
        cabecalho.grave<"FORMAPG_COD">(comForma ? l.indice : -1, k);
        cabecalho.grave<"VALOR">(comForma ? TextoToValor(l.valor) : Valor(), k);
        cabecalho.grave<"DATA_DEPOSITO">(comForma ? l.dataDeposito.left(10) : QString(), k);
    }
    trace(passo + '5');
    if (c_.buffer) c_.buffer->BUFFER_GraveCupom(cabecalho);
    trace(passo + QStringLiteral("12"));
    if (c_.servicos.graveCabecalhoAberto && !c_.servicos.graveCabecalhoAberto(cabecalho)) return false;
    trace(passo + QStringLiteral("13"));
    for (int k = 0; k < 4; ++k) {
        const Linha& l = linhas[size_t(k)];
        LinhaPagamento& r = r_.linhas[size_t(k)];
        r = LinhaPagamento();
        if (l.indice < 0) continue;
        r.formaPg = l.indice;
        r.valor = TextoToValor(l.valor);
        r.dataDeposito = l.dataDeposito.left(10);
        r.dadosCheque = l.cheque;
        r.descricaoFiscal = l.descricaoFiscal;
    }
    trace(passo + QStringLiteral("14"));
    return true;
}

void PagamentoSerieD::btnOkClick() {
    if (encerrado()) return;
    if (!VerifiqueNumeroNota() || !VerifiqueCPFCNPJ()) return mudou();
    if (!VerifiqueRegrasPagamento()) {
        ReinicieFormasPagamento();
        return;
    }
    if (!VerifiqueVendedor()) return mudou();
    const Valor recebido = TotalRecebido();
    if (recebido < total_) {
        MostreInformacao(QStringLiteral("O valor total a receber é inferior ao valor total da venda!"));
        return mudou();
    }
    if (naoAceitaTroco_ && recebido > total_) {
        MostreInformacao(QStringLiteral("ATENÇÃO!\r\rUma forma de pagamento selecionada NÃO permite TROCO!"));
        ReinicieFormasPagamento();
        return;
    }
    // A fleet associate's sale on his customer voucher is registered with the back office first.
    int64_t transacaoFrota = 0;
    QStringList recusa;
    bool aprovado = false;
    if (!RegistreVendaValeFrota(c_, linhas[0].indice, total_, transacaoFrota, recusa, aprovado)) {
        MostreErro(aprovado ? QStringLiteral("Código da transação de VALE-CLIENTE INVÁLIDO! Operação NÃO pode ser realizada!")
                            : recusa.join(QLatin1Char('\r')));
        Cancele();
        return;
    }
    frmMain().MostrarStatus(QStringLiteral("Registrando formas de pagamento..."));
    if (!Registre_Formas_PG_EmDisco()) {
        trace(QStringLiteral("TfrmVendas_PgtoSerieD.btnOkClick: Passo.2.1"));
        frmMain().MostrarStatus(QString());
        Cancele();
        MostreErro(QStringLiteral("Erro ao registrar formas de pagamento!"));
        return;
    }
    trace(QStringLiteral("TfrmVendas_PgtoSerieD.btnOkClick: Passo.3"));
    frmMain().MostrarStatus(QString());
    consumidor_.nome = cliente.trimmed();
    consumidor_.documento = cnpj;
    consumidor_.placa = placa;
    consumidor_.odometro = odometro;
    numeroNota_ = TextoToInteiro(digitosSerieD(numero));
    diaNota_ = DataToDiaSerial(data);
    r_.total = total_;
    r_.pago = recebido;
    r_.troco = recebido - total_;
    r_.descAcres = c_.descAcres;
    r_.numeroSerieD = numeroNota_;
    r_.vendedorCodigo = codVendedor;
    r_.vendedorNome = vendedorNome_;
    r_.vendedorIndice = vendedorIndice_;
    r_.codigoTransacaoFrota = transacaoFrota;
    r_.resultado = resultado_ = 1;
    trace(QStringLiteral("TfrmVendas_PgtoSerieD.btnOkClick: Passo.5"));
    mudou();
}

void PagamentoSerieD::Cancele() {
    r_.resultado = resultado_ = -1;
    mudou();
}

void PagamentoSerieD::Esc() {
    if (TotalRecebido().bruto() > 0) {
        ReinicieFormasPagamento();
        return;
    }
    if (foco_ >= Campo::Valor1 && foco_ <= Campo::Valor4) {
        ReinicieFormasPagamento();
    } else if (foco_ == Campo::Cliente) {
        Cancele();
    } else {
        foco_ = Campo::Cliente;
        mudou();
    }
}
