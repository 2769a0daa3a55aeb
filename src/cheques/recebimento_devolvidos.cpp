#include "cheques/recebimento_devolvidos.h"

#include "cash/caixas.h"
#include "cash/turnos.h"
#include "cheques/cheques_devolvidos.h"
#include "cheques/frmvendas_pgto_chequesdevolvidos.h"
#include "common/acesso_funcionarios.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/regs_flags.h"
#include "registry/employees/funcionarios.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"

namespace {

const char* const OpcaoRecebimentoDevolvido = "RECEBIMENTO DE CHEQUE DEVOLVIDO";
constexpr int PosicaoAcessoRecebimentoDevolvido = 40;
// A received cheque stays received: its flag outlives every till (about a century).
constexpr int MinutosFlagChequeDevolvido = 52'000'000;

QString textoOperadorRecebimento(int32_t codigoPemu) {
    RegFuncionario f;
    if (codigoPemu > 0 && ReturnFuncionario_ByCodigoPemuComExcluidos(codigoPemu, f)) return f.leia<"NOME">().trimmed();
    return QStringLiteral("FUNCIONÁRIO CÓDIGO BD ") + QString::number(codigoPemu) + QStringLiteral(" NÃO ENCONTRADO.");
}

int32_t inteiroCampo(const QString& texto) { return SoDigitos(texto.trimmed()) ? TextoToInteiro(texto.trimmed()) : 0; }

int64_t inteiro64Campo(const QString& texto) {
    const QString t = texto.trimmed();
    return SoDigitos(t) && t.size() <= 18 ? t.toLongLong() : 0;
}

}  // namespace

bool RecebimentoChequesDevolvidosHabilitado() {
    const QString pasta = frmMain().PastaShare;
    QStringList linhas;
    // The back office's option file proves it is its own through its check lines.
    if (pasta.isEmpty() || !CarregueListaComControle(caminho(pasta, QStringLiteral("WC6169039.PEMU")), linhas,
                                                     ConstantesVerificacao::ListaOpcoesP1,
                                                     ConstantesVerificacao::ListaOpcoesP2))
        return false;
    return !linhas.isEmpty() && linhas.first().trimmed().startsWith(u'T', Qt::CaseInsensitive);
}

QStringList LinhasComprovanteDevolvido(const RecebimentoChequeDevolvido& r, const DadosComprovanteDevolvido& d,
                                       int largura) {
    const int w = std::max(largura, 30);
    const QString traco(w, u'-');
    QString documento;
    if (CPFCNPJInt64Valido(r.cpfcnpj)) {
        const QString tipo = ReturnTipoDocumentoInt64(r.cpfcnpj);
        documento = (tipo == QLatin1String("CPF") ? QStringLiteral("CPF    : ") : QStringLiteral("CNPJ   : ")) +
                    FormateCPFCNPJInt64(r.cpfcnpj);
    } else {
        documento = QStringLiteral("CPF/CNPJ: NAO INFORMADO");
    }
    return {
        CentralizeTexto(QStringLiteral("RECEBIMENTO DE CHEQUE DEVOLVIDO"), w),
        traco,
        QStringLiteral("DATA/HORA  : ") + DiaSerialToData(r.dia) + u' ' +
            QTime(0, 0).addSecs(r.segundos).toString(QStringLiteral("HH:mm:ss")),
        QStringLiteral("TURNO      : ") + AlinheTextoEsquerda(d.turno, w - 13),
        QStringLiteral("RESPONSAVEL: ") + AlinheTextoEsquerda(d.responsavel, w - 13),
        traco,
        QStringLiteral("TITULAR: ") + AlinheTextoEsquerda(d.titular, w - 9),
        documento,
        traco,
        QStringLiteral("BCO   AG      CONTA CHEQUE ") + AlinheTextoDireita(QStringLiteral("VALOR R$"), w - 27),
        IntToStrZeros(3, r.banco) + u' ' + IntToStrZeros(4, r.agencia) + u' ' + IntToStrZeros(10, r.conta) + u' ' +
            IntToStrZeros(6, r.numero) + u' ' + AlinheTextoDireita(ValorToTextoMilhar(2, r.valorCheque), w - 27),
        QString(),
        QStringLiteral("FORMA DE PAGAMENTO") + QString(std::max(0, w - 18), u'-'),
        AlinheTextoEsquerda(d.formaPg, w - 15) + AlinheTextoDireita(ValorToTextoMilhar(2, r.valorPago), 15),
        QString(),
        QString(),
        CentralizeTexto(QString(30, u'_'), w),
        QString(),
        QString(),
        CentralizeTexto(QStringLiteral("O CHEQUE RELACIONADO ESTARA DISPONIVEL"), w),
        CentralizeTexto(QStringLiteral("PARA RESGATE APOS A COMPENSACAO DA FORMA"), w),
        CentralizeTexto(QStringLiteral("DE PAGAMENTO ACIMA INFORMADA."), w),
    };
}

QStringList LinhaChequeDevolvido::colunas() const {
    return {IntToStrZeros(3, banco),
            IntToStrZeros(4, agencia),
            QString::number(conta),
            QString::number(numero),
            dataDevolucao,
            QString::number(alinea),
            placa,
            ValorToTextoMilhar(2, valor),
            QString::number(registro)};
}

namespace {

void imprimaComprovanteDevolvido(const RecebimentoChequeDevolvido& r) {
    ImpressoraFiscalRelatorios* impressora = impressoraFiscalRelatorios();
    if (!impressora) return;
    DadosComprovanteDevolvido d;
    RegCaixaTotal turno;
    RegCaixa caixa;
    d.turno = LeiaCaixaTotal(r.caixa, turno) && LeiaRegCaixa(turno.leia<"CAIXA">(), caixa)
                  ? caixa.leia<"DESCRICAO">().trimmed()
                  : QStringLiteral("TURNO COD. BD ") + QString::number(r.caixa) + QStringLiteral(" NAO LOCALIZADO");
    d.responsavel = textoOperadorRecebimento(r.operador);
    if (d.responsavel.startsWith(QStringLiteral("FUNCIONÁRIO CÓDIGO BD")))
        d.responsavel = QStringLiteral("FUNCIONÁRIO COD ") + QString::number(r.operador) + QStringLiteral(" NAO LOCALIZADO");
    const ResultadoDevolvidos base = PesquisePorCPF(QString::number(r.cpfcnpj.bruto() / 10000));
    d.titular = base.cheques.isEmpty() ? QStringLiteral("NAO LOCALIZADO") : base.cheques.first().leia<"NOME">().trimmed();
    RegFormaPagamento f;
    d.formaPg = ReturnFormaPagamento_ByCodigoPemu(r.formaPg, f)
                    ? f.leia<"DESCRICAO">().trimmed()
                    : QStringLiteral("FORMA DE PGTO BD ") + QString::number(r.formaPg) + QStringLiteral(" NÃO ENCONTRADA!");
    const int largura = frmMain().ColunasECF > 0 ? frmMain().ColunasECF : 40;
    frmMain().MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
    const int resultado = impressora->ImprimaRelatorioGerencial(LinhasComprovanteDevolvido(r, d, largura),
                                                                frmMain().PortaECF);
    frmMain().MostrarStatus({});
    if (resultado != 0) impressora->MostraErro(resultado);
}

}  // namespace

ServicosRecebimentoDevolvidos ServicosRecebimentoDevolvidosPadrao() {
    ServicosRecebimentoDevolvidos s;
    s.consulteRecebido = [](const LinhaChequeDevolvido& c, RecebimentoAnterior& a) {
        return ConsulteRecebimentoChequeDevolvido(c.banco, c.agencia, c.conta, c.numero, a);
    };
    s.reserve = [](const QString& chave, QString& dono) {
        dono.clear();
        if (FLAGS_Adquirir(chave, frmMain().NomeMaquina, MinutosFlagChequeDevolvido)) return true;
        int64_t expiracao = 0;
        FLAGS_Ler(chave, expiracao, dono);
        return false;
    };
    s.libere = [](const QString& chave) { FLAGS_Liberar(chave, frmMain().NomeMaquina); };
    s.grave = [](RecebimentoChequeDevolvido& r) { return GraveRecebimentoChequeDevolvido(r); };
    s.imprima = [](const RecebimentoChequeDevolvido& r) { imprimaComprovanteDevolvido(r); };
    return s;
}

RecebimentoChequesDevolvidos::RecebimentoChequesDevolvidos(int32_t turno, ServicosRecebimentoDevolvidos servicos)
    : s_(std::move(servicos)), turno_(turno) {}

void RecebimentoChequesDevolvidos::digiteCpfCnpj(const QString& texto) {
    cpfCnpj = ReturnSoDigitos(texto);
    nome_.clear();
    cheques_.clear();
    selecionada = -1;
    receberHabilitado_ = false;
    rodape_ = QStringLiteral("Nenhum cheque encontrado.");
}

bool RecebimentoChequesDevolvidos::saiaCpfCnpj() {
    const QString digitos = ReturnSoDigitos(cpfCnpj);
    rotulo_ = digitos.size() == 11 ? QStringLiteral("CPF") : digitos.size() == 14 ? QStringLiteral("CNPJ")
                                                                                  : QStringLiteral("CPF/CNPJ");
    if (!CPFCNPJValido(digitos)) {
        MostreErro(rotulo_ + QStringLiteral(" inválido."));
        cpfCnpj.clear();
        return false;
    }
    cpfCnpj = FormateCPFCNPJ(digitos);
    listeCheques(TextoInteiroToValor(digitos));
    return !cheques_.isEmpty();
}

void RecebimentoChequesDevolvidos::listeCheques(Valor documento) {
    cheques_.clear();
    selecionada = -1;
    receberHabilitado_ = false;
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Buscando os cheques devolvidos, aguarde..."));
    const ResultadoDevolvidos r = PesquisePorCPF(QString::number(documento.bruto() / 10000));
    frmMain().ProcessandoFechar();
    for (const RegChequeDevolvido& c : r.cheques) {
        LinhaChequeDevolvido l;
        l.registro = c.leia<"NUMERO">();
        l.banco = inteiroCampo(c.leia<"BANCO">());
        l.agencia = inteiroCampo(c.leia<"AGENCIA">());
        l.conta = inteiro64Campo(c.leia<"CONTA">());
        l.numero = inteiroCampo(c.leia<"NUMERO_CHEQUE">());
        // A cheque the base holds without its bank data cannot be told apart from another.
        if (l.banco == 0 || l.agencia == 0 || l.conta == 0 || l.numero == 0) continue;
        l.dataDevolucao = c.leia<"DATA_DEVOLUCAO">().trimmed();
        l.alinea = c.leia<"ALINEA">();
        if (c.leia<"PLACA_NUMERO">() > 0)
            l.placa = c.leia<"PLACA_LETRAS">().trimmed() + u'-' + IntToStrZeros(4, c.leia<"PLACA_NUMERO">());
        l.valor = c.leia<"VALOR">();
        l.recebido = jaRecebido(l, false);
        nome_ = c.leia<"NOME">().trimmed();
        cheques_ << l;
    }
    if (cheques_.isEmpty()) {
        if (r.situacao == ConsultaDevolvidos::BaseIndisponivel)
            MostreMensagem(QStringLiteral("ATENÇÃO\rA base de cheques devolvidos não está disponível neste PDV!"));
        else
            MostreMensagem(QStringLiteral("Nenhum cheque devolvido foi encontrado para o ") + rotulo_ +
                           QStringLiteral(" informado."));
        rodape_ = QStringLiteral("Nenhum cheque encontrado.");
        return;
    }
    rodape_ = cheques_.size() == 1 ? QStringLiteral("1 cheque encontrado.")
                                   : QString::number(cheques_.size()) + QStringLiteral(" cheques encontrados.");
    selecionada = 0;
    receberHabilitado_ = true;
}

bool RecebimentoChequesDevolvidos::jaRecebido(const LinhaChequeDevolvido& c, bool mensagem) {
    RecebimentoAnterior a;
    const int r = s_.consulteRecebido ? s_.consulteRecebido(c, a) : -1;
    if (r < 0) {
        if (mensagem) MostreErro(QStringLiteral("Erro ao executar consulta na tabela \"RECEBIMENTO_CHEQUES_DEVOLVIDOS\"."));
        return false;
    }
    if (r == 0) return false;
    if (mensagem) {
        QString caixa, turno;
        RegCaixaTotal t;
        if (LeiaCaixaTotal(a.caixa, t)) {
            RegCaixa reg;
            caixa = LeiaRegCaixa(t.leia<"CAIXA">(), reg)
                        ? reg.leia<"DESCRICAO">().trimmed()
                        : QStringLiteral("CAIXA CÓDIGO BD ") + QString::number(t.leia<"CAIXA">()) +
                              QStringLiteral(" NÃO ENCONTRADO.");
            turno = t.leia<"DATA_ABERTURA">().trimmed() + u' ' + t.leia<"HORA_ABERTURA">().trimmed();
        }
        MostreMensagem(QStringLiteral("O cheque número ") + QString::number(c.numero) +
                       QStringLiteral(" já foi recebido pelo(a) usuário(a) ") + textoOperadorRecebimento(a.operador) +
                       QStringLiteral(" (") + caixa + QStringLiteral(" - ") + turno + u')');
    }
    return true;
}

bool RecebimentoChequesDevolvidos::Receba() {
    if (selecionada < 0 || selecionada >= cheques_.size() || cheques_[selecionada].registro <= 0) {
        MostreMensagem(QStringLiteral("Selecione um cheque para efetuar o recebimento."));
        return false;
    }
    LinhaChequeDevolvido& c = cheques_[selecionada];
    if (jaRecebido(c, true)) {
        c.recebido = true;
        return false;
    }
    FechePainel();
    linhaPainel_ = selecionada;
    tituloPainel_ = QStringLiteral("   Pagamento do cheque Nº ") + QString::number(c.numero);
    painel_ = true;
    return true;
}

QString RecebimentoChequesDevolvidos::valorPainel() const {
    return linhaPainel_ >= 0 ? ValorToTextoMilhar(2, cheques_[linhaPainel_].valor) : QString();
}

void RecebimentoChequesDevolvidos::FechePainel() {
    painel_ = false;
    linhaPainel_ = -1;
    tituloPainel_.clear();
    codOperador.clear(), senha.clear(), formaPg.clear();
    operadorNome_.clear(), formaDescricao_.clear();
    operadorIndice_ = operadorPemu_ = formaPemu_ = 0;
}

bool RecebimentoChequesDevolvidos::saiaOperador() {
    operadorNome_.clear();
    operadorIndice_ = operadorPemu_ = 0;
    if (codOperador.trimmed().isEmpty()) {
        senha.clear();
        return false;
    }
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    const int32_t indice = SoDigitos(codOperador.trimmed()) && cadastro
                               ? cadastro->indicePorCodigo(TextoToInteiro(codOperador))
                               : 0;
    DadosFuncionario f;
    if (indice <= 0 || !cadastro->porIndice(indice, f)) {
        MostreMensagem(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
        return false;
    }
    codOperador = IntToStrZeros(3, TextoToInteiro(codOperador));
    operadorIndice_ = indice;
    operadorPemu_ = f.CodigoPemu;
    operadorNome_ = f.Nome.trimmed();
    return true;
}

bool RecebimentoChequesDevolvidos::saiaForma() {
    formaDescricao_.clear();
    formaPemu_ = 0;
    RegFormaPagamento f;
    const QString texto = formaPg.trimmed();
    if (!SoDigitos(texto) || TextoToInteiro(texto) <= 0 || !ReturnFormaPagamento_ByCodigo(TextoToInteiro(texto), f)) {
        // Any other text, or a code no form has, is looked for in the list.
        const int32_t escolhida = EscolhaFormaPagamento(texto, false, false, 0);
        if (escolhida < 0 || !ReturnFormaPagamento_ByIndex(escolhida, f)) {
            formaPg.clear();
            return false;
        }
        formaPg = QString::number(f.leia<"CODIGOID">());
    }
    if (f.leia<"TIPO">() == 2 || f.leia<"TIPO">() == 3) {
        MostreMensagem(QStringLiteral("Recebimento de cheque não permitido. Selecione outra forma de pagamento."));
        formaPg.clear();
        return false;
    }
    formaDescricao_ = f.leia<"DESCRICAO">().trimmed();
    formaPemu_ = f.leia<"CODIGOPEMU">();
    return true;
}

bool RecebimentoChequesDevolvidos::AcessoPermitido(int32_t indiceFuncionario, bool registrarLog) {
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    QString flags;
    if (!cadastro || !cadastro->flagsAcesso(indiceFuncionario, flags)) {
        MostreMensagem(QStringLiteral("Configurações de acesso do usuário NÃO definidas no software gerencial! Entre "
                                      "em contato com o gerente solicitando este procedimento!"));
        return false;
    }
    DadosFuncionario f;
    if (!cadastro->porIndice(indiceFuncionario, f)) {
        MostreErro(QStringLiteral("Erro de leitura no cadastro do funcionário ") + QString::number(indiceFuncionario) +
                   u'!');
        return false;
    }
    const QString opcao = QString::fromLatin1(OpcaoRecebimentoDevolvido);
    const bool permitido =
        flags.size() >= PosicaoAcessoRecebimentoDevolvido && flags[PosicaoAcessoRecebimentoDevolvido - 1] == u'1';
    if (registrarLog) permitido ? LogAcesso::autorizado(f.Nome.trimmed(), opcao) : LogAcesso::negado(f.Nome.trimmed(), opcao);
    if (!permitido) MostreMensagem(QStringLiteral("ATENÇÃO\r\rAcesso NÃO autorizado a esta opção!"));
    return permitido;
}

RecebimentoChequesDevolvidos::Confirmacao RecebimentoChequesDevolvidos::Confirme() {
    // A second F4 while the first is storing never stores the cheque twice.
    if (confirmando_ || !painel_ || linhaPainel_ < 0) return Confirmacao::Recusado;
    confirmando_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{confirmando_};
    if (operadorIndice_ <= 0) {
        MostreErro(QStringLiteral("Informe um vendedor para continuar."));
        return Confirmacao::Recusado;
    }
    if (!AcessoPermitido(operadorIndice_, true)) return Confirmacao::Recusado;
    if (formaPemu_ <= 0 && formaDescricao_.isEmpty()) {
        MostreErro(QStringLiteral("Informe a forma de pagamento para continuar."));
        return Confirmacao::Recusado;
    }
    if (senha.isEmpty() || !cadastroFuncionarios()->confiraSenha(operadorIndice_, senha)) {
        MostreMensagem(QStringLiteral("Senha de acesso inválida!"));
        return Confirmacao::Recusado;
    }
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma o recebimento deste cheque?"),
                              mtWarning, 0, mrNo, BotoesMensagem(mbYes) | mbNo) != mrYes)
        return Confirmacao::NaoConfirmado;

    LinhaChequeDevolvido& c = cheques_[linhaPainel_];
    const QString chave = ChaveFlagChequeDevolvido(c.banco, c.agencia, c.conta, c.numero);
    QString dono;
    if (!s_.reserve || !s_.reserve(chave, dono)) {
        if (dono.isEmpty())
            MostreErro(QStringLiteral("ATENÇÃO\r\rNão foi possível reservar este cheque no banco de dados do servidor! "
                                      "O recebimento NÃO foi registrado."));
        else
            MostreMensagem(QStringLiteral("O cheque número ") + QString::number(c.numero) +
                           QStringLiteral(" já foi recebido no PDV \"") + dono + QStringLiteral("\"."));
        return Confirmacao::Falhou;
    }
    RecebimentoChequeDevolvido r;
    r.caixa = turno_;
    r.operador = operadorPemu_;
    r.dia = ReturnDiaSerialHoje();
    r.segundos = relogio().agora().time().msecsSinceStartOfDay() / 1000;
    r.cpfcnpj = TextoInteiroToValor(ReturnSoDigitos(cpfCnpj));
    r.banco = c.banco, r.agencia = c.agencia, r.conta = c.conta, r.numero = c.numero;
    r.valorCheque = r.valorPago = c.valor;
    r.formaPg = formaPemu_;
    const GravacaoRecebimento g = s_.grave ? s_.grave(r) : GravacaoRecebimento::FalhaTransacao;
    switch (g) {
        case GravacaoRecebimento::Gravado: break;
        case GravacaoRecebimento::JaRecebido:
            // The flag is this till's and the row is there: a receipt made before, kept as it is.
            c.recebido = true;
            jaRecebido(c, true);
            return Confirmacao::Falhou;
        case GravacaoRecebimento::SemChave:
            if (s_.libere) s_.libere(chave);
            MostreErro(QStringLiteral("Erro ao atribuir código de banco de dados ao novo registro!"));
            return Confirmacao::Falhou;
        case GravacaoRecebimento::FalhaTransacao:
            if (s_.libere) s_.libere(chave);
            MostreErro(QStringLiteral("Erro ao abrir nova transação no banco de dados!"));
            return Confirmacao::Falhou;
        case GravacaoRecebimento::FalhaGravacao:
            if (s_.libere) s_.libere(chave);
            MostreErro(QStringLiteral("Erro ao gravar nova transação no banco de dados!"));
            return Confirmacao::Falhou;
        case GravacaoRecebimento::FalhaConfirmacao:
            // Whether the engine kept the row is not known here: the flag stays this till's, so
            // only this till can try again, and the local row decides.
            MostreErro(QStringLiteral("Erro COMMIT ao gravar nova transação no banco de dados!"));
            return Confirmacao::Falhou;
    }
    if (s_.imprima) s_.imprima(r);
    MostreMensagem(QStringLiteral("Cheque recebido com sucesso."));
    c.recebido = true;
    FechePainel();
    return Confirmacao::Recebido;
}

int ExibaRecebimentoChequesDevolvidos(int32_t turno) {
    TfrmVendas_Pgto_ChequesDevolvidos tela(turno);
    return operador().exibaModal(tela, QString::fromLatin1(TfrmVendas_Pgto_ChequesDevolvidos::NomeForma));
}
