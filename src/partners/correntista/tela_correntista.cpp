#include "partners/correntista/tela_correntista.h"

#include "common/desktop.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/placa_email_ip.h"
#include "common/rede.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "customers/registry/placas_clientes.h"
#include "data/records/layouts_clientes.h"
#include "partners/correntista/biblioteca_varnel.h"
#include "partners/correntista/frmvendas_cartaocorrentista_varnel.h"
#include "partners/correntista/transacoes_correntista.h"
#include "registry/clientes/clientes.h"

namespace {

std::function<void(int)>& pausa() {
    static std::function<void(int)> p = [](int ms) { AguardeMilissegundos(ms); };
    return p;
}

const QString FalhaBiblioteca = QStringLiteral("Falha na incialização do SitefVarnelDLL.dll!\rVerifique o LOG da aplicação!");

}  // namespace

void instalePausaCorrentista(std::function<void(int ms)> p) {
    pausa() = p ? std::move(p) : [](int ms) { AguardeMilissegundos(ms); };
}

QString MensagemClienteNaoCadastradoERP(const QString& codigo) {
    return QStringLiteral("Não foi possível ler informações sobre o cliente código (") + codigo +
           QStringLiteral(")!\r\rVerifique se o cliente foi cadastrado corretamente no ERP!\r\rSaia da tela de vendas (F12) e "
                          "faça a atualização de dados em \"Utilitários > Atualização de dados\"!");
}

QString FormateCodigoAutorizacao(const QString& codigo) {
    QStringList grupos;
    for (qsizetype i = 0; i < codigo.size(); i += 4) grupos << codigo.mid(i, 4);
    return grupos.join(u' ');
}

TelaCorrentista::TelaCorrentista(int modo, Valor valor) : modo_(modo), valor_(valor) {
    QString nome, erro;
    ReturnNomeIPComputador(nome, enderecoIP_, erro);
    cnpj_ = ReturnSoDigitos(configCorrentista().CNPJEmpresa);
}

QString TelaCorrentista::titulo() const {
    switch (modo_) {
    case ModoSaldo: return QStringLiteral("Consulta de saldo do correntista");
    case ModoConsultaRequisicao: return QStringLiteral("Consulta de requisição correntista");
    default: return QStringLiteral("Identificação do correntista");
    }
}

QString TelaCorrentista::rotuloNumero() const {
    return modo_ == ModoRequisicao ? QStringLiteral("Número da requisição") : QStringLiteral("Número do cartão");
}

QString TelaCorrentista::valorOperacao() const { return ValorToTexto(valor_); }

void TelaCorrentista::mostreStatus(const QString& texto, bool erro) {
    status_ = texto;
    statusErro_ = erro;
    if (aoMudar) aoMudar();
}

bool TelaCorrentista::FormShow() {
    if (!CarregueSitefVarnelDLL()) {
        mostreStatus(FalhaBiblioteca, true);
        MostreErroTitulo(QStringLiteral("ATENÇÃO"), FalhaBiblioteca);
        resultado_ = 2;
        return false;
    }
    if (modo_ == ModoRequisicao) {
        mostreStatus(QStringLiteral("Informe o número da requisição"));
        f4_ = true;
        foco_ = QStringLiteral("edtNumeroCartao");
    } else if (modo_ == ModoConsultaRequisicao) {
        mostreStatus(QStringLiteral("Informe o número da requisição para consultar"));
        foco_ = QStringLiteral("edtRequisicao");
    }
    timer_ = modo_ == ModoValor || modo_ == ModoSaldo;
    return true;
}

void TelaCorrentista::TimerInicializeTransacaoTimer() {
    if (!timer_) return;
    timer_ = false;
    if (modo_ == ModoValor) CarregueCamposAutorizacao();
    else if (modo_ == ModoSaldo) ConsulteSaldoDisponivel();
}

bool TelaCorrentista::LeiaCartaoPinpad() {
    cartao_.clear();
    cartaoCriptografado_.clear();
    cartaoMascarado_.clear();
    senhaCriptografada_.clear();
    f4_ = false;
    const ConfigCorrentista& c = configCorrentista();
    if (c.CodigoLoja.trimmed().isEmpty() || c.NumeroTerminal.trimmed().isEmpty()) {
        mostreStatus(QStringLiteral("Configuração não encontrada!\rConfigure o código da loja e o número do terminal para "
                                    "realizar a transação!"),
                     true);
        return false;
    }
    const std::shared_ptr<BibliotecaVarnel> b = CarregueSitefVarnelDLL();
    QString mensagem;
    bool pronto = false;
    for (int tentativa = 1; tentativa <= 3 && !pronto; ++tentativa) {
        int r = -1;
        try {
            r = b ? b->SITEF_InicializePinpad(c.CodigoLoja, c.NumeroTerminal, mensagem) : -1;
        } catch (...) {
            r = -1;
        }
        if (r == 0) pronto = true;
        else if (r >= 1 && r <= 3) {
            mostreStatus(mensagem, true);
            return false;
        } else {
            mostreStatus(QStringLiteral("Falha ao iniciar comunicação com o pinpad.\rRealizando nova tentativa, aguarde... (") +
                             QString::number(tentativa) + u')',
                         true);
            pausa()(5000);
        }
    }
    if (!pronto) {
        mostreStatus(mensagem.trimmed().isEmpty() ? QStringLiteral("Não foi possível estabelecer conexão com o pinpad!\rVerifique "
                                                                   "se o equipamento está conectado corretamente!")
                                                  : mensagem.trimmed(),
                     true);
        return false;
    }
    mostreStatus(QStringLiteral("Siga as intruções no pinpad..."));
    pausa()(100);
    LeituraCartaoVarnel leitura;
    bool lido = false;
    try {
        lido = b->SITEF_ValidaCartaoCorrentista(c.CodigoLoja, c.NumeroTerminal, ValorToTexto(valor_), leitura);
    } catch (...) {
        leitura.mensagem = QStringLiteral("Erro ao conectar com o pinpad!");
    }
    if (!lido) {
        mostreStatus(leitura.mensagem, true);
        return false;
    }
    senhaCriptografada_ = MD5Texto(leitura.blocoSenha.mid(2)).toUpper();
    cartao_ = leitura.cartao;
    cartaoCriptografado_ = leitura.cartaoCriptografado;
    cartaoMascarado_ = leitura.cartaoMascarado;
    return true;
}

void TelaCorrentista::CarregueCamposAutorizacao() {
    if (!LeiaCartaoPinpad()) return;
    lista_ << QStringLiteral("SENHA_CRIP=") + senhaCriptografada_ << QStringLiteral("CARTAO_CRIP=") + cartaoCriptografado_
           << QStringLiteral("CARTAO=") + cartao_ << QStringLiteral("CARTAO_MASK=") + cartaoMascarado_;
    numeroCartao_ = cartaoMascarado_;
    mostreStatus(QStringLiteral("Gerando autorização, aguarde..."));
    RespostaERPVarnel r;
    const std::shared_ptr<BibliotecaVarnel> b = CarregueSitefVarnelDLL();
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        QString texto;
        try {
            texto = b ? b->ChameERP(QStringLiteral("SP_TOTVS_CarregaCamposAutorizacao"), {cartaoCriptografado_}) : QString();
        } catch (...) {
            texto.clear();
        }
        r = LeiaRespostaERPVarnel(texto);
        if (r.respondeu) break;
        if (tentativa < 3) {
            mostreStatus(QStringLiteral("Falha ao gerar autorização pelo ERP!\rRealizando nova tentativa, aguarde... (") +
                             QString::number(tentativa) + u')',
                         true);
            pausa()(5000);
        }
    }
    if (!r.respondeu) {
        mostreStatus(QStringLiteral("Falha ao gerar autorização pelo ERP!\rVerifique sua conexão de rede!"), true);
        return;
    }
    if (!r.ok()) {
        mostreStatus(r.mensagem(), true);
        return;
    }
    identifiquePorCodigoPemu(r.valor(QStringLiteral("CLIENTE")), false);
    placaObrigatoria_ = r.linhas.contains(QStringLiteral("CODIGO_CAMPO=1"));
    odometroObrigatorio_ = r.linhas.contains(QStringLiteral("CODIGO_CAMPO=2"));
    f4_ = true;
    if (PlacaValida(Placa) && TextoToInteiro(ReturnSoDigitos(Odometro)) > 0) {
        btnFinalizarClick();
        return;
    }
    mostreStatus(QStringLiteral("Revise os dados para prosseguir!"));
    if (placaObrigatoria_ && odometroObrigatorio_)
        mostreStatus(QStringLiteral("Preencha os campos obrigatórios para prosseguir:\rPLACA e ODOMETRO"));
    else if (placaObrigatoria_)
        mostreStatus(QStringLiteral("Preencha os campos obrigatórios para prosseguir:\rPLACA"));
    else if (odometroObrigatorio_)
        mostreStatus(QStringLiteral("Preencha os campos obrigatórios para prosseguir:\rODOMETRO"));
    foco_ = QStringLiteral("edtPlaca");
}

bool TelaCorrentista::ValideCamposObrigatorios() {
    if (placaObrigatoria_ && !PlacaValida(Placa)) {
        MostreInformacao(QStringLiteral("ATENÇÃO\rInforme uma PLACA válida para transação!"));
        foco_ = QStringLiteral("edtPlaca");
        return false;
    }
    if (odometroObrigatorio_ && TextoToInteiro(ReturnSoDigitos(Odometro)) <= 0) {
        MostreInformacao(QStringLiteral("ATENÇÃO\rInforme um ODOMETRO válido para transação!"));
        foco_ = QStringLiteral("edtOdometro");
        return false;
    }
    return true;
}

bool TelaCorrentista::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    switch (tecla) {
    case Qt::Key_F4:
        if (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return true;
        btnFinalizarClick();
        return true;
    case Qt::Key_F3:
        ConsulteRequisicao();
        return true;
    case Qt::Key_Escape:
        resultado_ = 2;
        return true;
    default: return false;
    }
}

void TelaCorrentista::btnFinalizarClick() {
    if (!f4_ || !f4Visivel() || resultado_ != 0) return;
    f4_ = false;
    if (!ValideCamposObrigatorios()) {
        f4_ = true;
        return;
    }
    if (GereAutorizacao()) resultado_ = 1;
    f4_ = true;
}

bool TelaCorrentista::GereAutorizacao() {
    if (!ValideCamposObrigatorios()) return false;
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Gerando autorização, aguarde..."));
    const auto fim = [](bool ok) {
        frmMain().ProcessandoFechar();
        return ok;
    };
    const QString placa = QString(Placa).remove(u'-').trimmed();
    const QString odometro = ReturnSoDigitos(Odometro);
    const QString valor = ValorToTexto(valor_);
    const int tipo = modo_ == ModoRequisicao ? TipoCorrentistaRequisicao : TipoCorrentistaCartao;
    QString nsu;
    if (InicieTransacaoCorrentista(true, nsu, tipo, valor_) != 0) {
        mostreStatus(QStringLiteral("Falha ao iniciar transações VARNEL!"), true);
        return fim(false);
    }
    const std::shared_ptr<BibliotecaVarnel> b = CarregueSitefVarnelDLL();
    QString texto;
    try {
        if (b && modo_ == ModoRequisicao)
            texto = b->ChameERP(QStringLiteral("SP_TOTVS_GereAutorizacaoRequisicao"),
                                {nsu, ReturnSoDigitos(Requisicao.isEmpty() ? numeroCartao_ : Requisicao), enderecoIP_, cnpj_,
                                 placa, odometro, QStringLiteral("0"), valor});
        else if (b)
            texto = b->ChameERP(QStringLiteral("SP_TOTVS_GereAutorizacaoValor"),
                                {nsu, cartaoCriptografado_, senhaCriptografada_, enderecoIP_, cnpj_, placa, odometro,
                                 QStringLiteral("1"), QString(), valor});
    } catch (...) {
        texto.clear();
    }
    const RespostaERPVarnel r = LeiaRespostaERPVarnel(texto);
    if (!r.respondeu) {
        FinalizeTransacoesVarnelPendentes(false);
        mostreStatus(QStringLiteral("Falha ao autorizar transação VARNEL!"), true);
        return fim(false);
    }
    if (!r.ok()) {
        mostreStatus(r.mensagem(), true);
        FinalizeTransacoesVarnelPendentes(true);
        return fim(false);
    }
    identifiquePorCodigoPemu(r.valor(QStringLiteral("CLIENTE")), false);
    const QString autorizacao = r.valor(QStringLiteral("AUTORIZACAO")).trimmed();
    if (autorizacao.isEmpty() || !AtualizeAutorizacaoTransacao(nsu, autorizacao)) {
        FinalizeTransacoesVarnelPendentes(false);
        mostreStatus(QStringLiteral("Falha ao atualizar o status da transação VARNEL!"), true);
        return fim(false);
    }
    codigoAutorizacao_ = FormateCodigoAutorizacao(autorizacao);
    lista_ << QStringLiteral("AUTORIZACAO=") + autorizacao << QStringLiteral("PLACA=") + FormatePlaca(placa)
           << QStringLiteral("ODOMETRO=") + odometro;
    mostreStatus(QStringLiteral("Autorização gerada com sucesso!"));
    fim(true);
    MostreDialogoMensagem(QStringLiteral("TRANSAÇÃO AUTORIZADA"), QStringLiteral("Transação autorizada com sucesso!\r") + codigoAutorizacao_,
                          mtInformation, 0, mrOk, mbOK);
    return true;
}

void TelaCorrentista::ConsulteSaldoDisponivel() {
    if (!LeiaCartaoPinpad()) return;
    numeroCartao_ = cartaoMascarado_;
    mostreStatus(QStringLiteral("Consultando limite disponível, aguarde..."));
    const std::shared_ptr<BibliotecaVarnel> b = CarregueSitefVarnelDLL();
    QString texto;
    try {
        texto = b ? b->ChameERP(QStringLiteral("SP_TOTVS_ConsultaSaldoDisponivel"),
                                {cartaoCriptografado_, senhaCriptografada_, enderecoIP_, cnpj_, QStringLiteral("0")})
                  : QString();
    } catch (...) {
        texto.clear();
    }
    const RespostaERPVarnel r = LeiaRespostaERPVarnel(texto);
    if (!r.respondeu) mostreStatus(QStringLiteral("Falha consultar o limite no  ERP!\rVerifique sua conexão de rede!"), true);
    else if (!r.ok()) mostreStatus(r.mensagem(), true);
    else if (identifiquePorCodigoPemu(r.valor(QStringLiteral("CLIENTE")), true))
        mostreStatus(QStringLiteral("Saldo disponível R$ ") + ValorToTexto(TextoToValor(r.valor(QStringLiteral("VALORDISPONIVEL")))));
}

void TelaCorrentista::ConsulteRequisicao() {
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Consultando requisição, aguarde..."));
    mostreStatus(QStringLiteral("Consultando requisição, aguarde..."));
    const std::shared_ptr<BibliotecaVarnel> b = CarregueSitefVarnelDLL();
    QString texto;
    try {
        texto = b ? b->ChameERP(QStringLiteral("SP_TOTVS_ConsultaSaldoDisponivelRequisicao"),
                                {ReturnSoDigitos(Requisicao), enderecoIP_, cnpj_})
                  : QString();
    } catch (...) {
        texto.clear();
    }
    const RespostaERPVarnel r = LeiaRespostaERPVarnel(texto);
    if (!r.respondeu) mostreStatus(QStringLiteral("Falha consultar o requisição no  ERP!\rVerifique sua conexão de rede!"), true);
    else if (!r.ok()) mostreStatus(r.mensagem(), true);
    else {
        identifiquePorCodigoPemu(r.valor(QStringLiteral("CLIENTE")), false);
        mostreStatus(QStringLiteral("Requisição disponível (R$ ") +
                     ValorToTexto(TextoToValor(r.valor(QStringLiteral("VALORDISPONIVEL")))) + u')');
    }
    frmMain().ProcessandoFechar();
    foco_ = QStringLiteral("edtRequisicao");
}

bool TelaCorrentista::identifiquePorCodigoPemu(const QString& codigo, bool avisar) {
    const int32_t indice = ReturnIndexCliente_ByCodigoPemu(TextoToInteiro(codigo.trimmed()));
    if (indice <= 0) {
        if (avisar) MostreErroTitulo(QStringLiteral("ATENÇÃO"), MensagemClienteNaoCadastradoERP(codigo.trimmed()));
        return false;
    }
    return IdentifiqueCorrentista(QString::number(indice));
}

bool TelaCorrentista::IdentifiqueCorrentista(const QString& texto) {
    cliente_.clear();
    documento_.clear();
    RegCliente c;
    const QString digitos = ReturnSoDigitos(texto);
    bool achou = false;
    if (digitos.size() == 11 || digitos.size() == 14) {
        achou = ReturnCliente_ByCPFCNPJ(c, Valor::deInteiro(digitos.toLongLong()));
    } else {
        const QString t = texto.trimmed();
        if (t.isEmpty() || !SoDigitos(t) || t.toLongLong() == 0) return false;
        if (!ReturnCliente_ByIndex(c, t.toInt())) {
            MostreMensagem(QStringLiteral("Não foi possível ler as informações do cliente!"));
            foco_ = QStringLiteral("edtCliente");
            return false;
        }
        achou = true;
    }
    if (!achou) return false;
    cliente_ = c.leia<"NOME">().trimmed();
    clienteIndice_ = c.chave();
    const QString cnpj = c.leia<"CNPJ">().trimmed(), cpf = c.leia<"CPF">().trimmed();
    if (CPFCNPJValido(cnpj)) {
        rotuloDocumento_ = QStringLiteral("CNPJ");
        documento_ = FormateCPFCNPJ(cnpj);
    } else if (CPFCNPJValido(cpf)) {
        rotuloDocumento_ = QStringLiteral("CPF");
        documento_ = FormateCPFCNPJ(cpf);
    }
    endereco_ = FormateEnderecoCliente(c);
    lista_ << QStringLiteral("CLIENTE=") + QString::number(clienteIndice_);
    return true;
}

// --- Entries ------------------------------------------------------------------------------------

bool AutorizeTransacaoCorrentista(int tipo, int32_t& cliente, Valor valor, QString& cartao, QString& cartaoMascarado,
                                  QString& autorizacao, QString& placa, QString& odometro) {
    TelaCorrentista logica(tipo == TipoCorrentistaRequisicao ? TelaCorrentista::ModoRequisicao : TelaCorrentista::ModoValor, valor);
    if (cliente > 0) logica.IdentifiqueCorrentista(QString::number(cliente));
    if (PlacaValida(placa)) logica.Placa = FormatePlaca(placa);
    if (TextoToInteiro(ReturnSoDigitos(odometro)) > 0) logica.Odometro = FormateTextoMilhar(ReturnSoDigitos(odometro), 0);
    cliente = 0;
    cartao.clear();
    cartaoMascarado.clear();
    autorizacao.clear();
    placa.clear();
    odometro.clear();
    TfrmVendas_CartaoCorrentista_Varnel tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_CartaoCorrentista_Varnel::Nome));
    if (logica.resultado() != 1) return false;
    const QStringList& l = logica.ListaRetorno();
    const auto item = [&l](const QString& prefixo) {
        QString r;
        for (const QString& linha : l)
            if (linha.startsWith(prefixo)) r = linha.mid(prefixo.size());
        return r;
    };
    cartao = item(QStringLiteral("CARTAO="));
    cartaoMascarado = item(QStringLiteral("CARTAO_MASK="));
    autorizacao = item(QStringLiteral("AUTORIZACAO="));
    placa = item(QStringLiteral("PLACA="));
    odometro = item(QStringLiteral("ODOMETRO="));
    cliente = TextoToInteiro(item(QStringLiteral("CLIENTE=")));
    return true;
}

int ConsulteSaldoRequisicao(int modo) {
    TelaCorrentista logica(modo, {});
    TfrmVendas_CartaoCorrentista_Varnel tela(logica);
    return operador().exibaModal(tela, QLatin1String(TfrmVendas_CartaoCorrentista_Varnel::Nome));
}
