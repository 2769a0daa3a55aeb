#include "customers/frota/identificacao_frota.h"

#include "cash/servicos_caixa.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/campos.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/frota/requisicoes_frota.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "customers/registry/precos_clientes.h"
#include "registry/precos/precos_especiais.h"

namespace {

QString textoIdFrota(const char* t) { return QString::fromUtf8(t); }

const QString ChaveAssociadoFrota = QStringLiteral("CC_ASSOCIADO.");

QString simNaoIdFrota(const QStringList& linhas, const char* chave) {
    return ChaveFrotaSim(linhas, ChaveAssociadoFrota + QLatin1String(chave)) ? QStringLiteral("SIM") : textoIdFrota("NÃO");
}

// The plate as typed, without the mask's dash and blanks.
QString placaLimpaFrota(const QString& placa) {
    QString p = placa.toUpper();
    p.remove(u'-');
    p.remove(u' ');
    return p;
}

}  // namespace

ServicosIdentificacaoFrota& servicosIdentificacaoFrota() {
    static ServicosIdentificacaoFrota s;
    return s;
}

IdentificacaoFrota::IdentificacaoFrota(RequisicoesFrota& requisicoes, int32_t turno) : req_(requisicoes), turno_(turno) {}

void IdentificacaoFrota::Prepare(bool aberto, bool alfanumerica) {
    cupomAberto = aberto;
    placaAlfanumerica = alfanumerica;
    foco = Campo::AssociadoID;
}

void IdentificacaoFrota::limpeAssociado() {
    CODAssociado = 0;
    bannerVisivel = pnLimites = false;
    AssociadoDESCRICAO.clear();
    edtPlaca.clear();
    DescricaoVeiculo.clear();
    Km.clear();
    Requisicao.clear();
    A_CPFCNPJ.clear();
    A_IERG.clear();
    Cliente.clear();
    CNPJ.clear();
    IE.clear();
    Info.clear();
    CODCliente = CODPEMUCliente = 0;
    placaSomenteLeitura = false;
    permiteSaques = permiteDepositos = false;
    botoesConsulta = false;
    linhas_.clear();
}

void IdentificacaoFrota::definaAssociadoID(const QString& t) {
    if (cupomAberto || pnLimites) return;
    AssociadoID = t;
    limpeAssociado();
}

void IdentificacaoFrota::ExibaDadosAssociado(const QStringList& linhas) {
    linhas_ = linhas;
    const auto k = [&](const char* chave) { return ChaveFrota(linhas_, QString::fromLatin1(chave)); };
    PEMUGASInfo = QStringLiteral("(PEMUGAS v.") + k("SYSTEM.VERSAO_PEMUGAS") + QStringLiteral(" - EMP ") + k("SYSTEM.EMP") + u')';
    AssociadoID = k("CC_ASSOCIADO.IDENTIFICACAO");
    const QString placa = k("CC_ASSOCIADO.PLACA").trimmed();
    placaSomenteLeitura = !placa.isEmpty();
    edtPlaca = placa;
    const int32_t km = int32_t(TextoToValor(k("CC_ASSOCIADO.KM_ATUAL")).parteInteira());
    if (km > 0) Km = QString::number(km);
    DescricaoVeiculo = k("CC_ASSOCIADO.DESCRICAO_VEICULO");
    AssociadoDESCRICAO = k("CC_ASSOCIADO.DESCRICAO");
    CODAssociado = k("CC_ASSOCIADO.INDEXFIELD").toInt();
    Requisicao = k("VENDA.NUMERO_REQUISICAO");
    const int32_t responsavelPemu = k("VENDA.RESPONSAVEL_CODIGOPEMU").toInt();
    FuncionarioCaixa f;
    if (responsavelPemu > 0 && cadastrosCaixa().funcionarioPorCodigoPemu(responsavelPemu, f)) {
        responsavel.codigo = IntToStrZeros(3, f.Codigo);
        responsavel.nome = f.Nome;
        responsavel.indice = f.Index;
        responsavel.codigoPemu = f.CodigoPemu;
    }
    A_lCPFCNPJ = QStringLiteral("CPF/CNPJ");
    A_lIERG = textoIdFrota("Inscrição estadual/RG");
    A_CPFCNPJ.clear();
    A_IERG.clear();
    const Valor documento = DocumentoDeTexto(k("CC_ASSOCIADO.CPFCNPJ"));
    const bool cpf = documento > Valor() && ReturnTipoDocumentoInt64(documento) == u"CPF";
    if (documento > Valor()) {
        A_CPFCNPJ = FormateCPFCNPJInt64(documento);
        A_lCPFCNPJ = ReturnTipoDocumentoInt64(documento);
        A_lIERG = cpf ? QStringLiteral("Identidade") : textoIdFrota("Inscrição estadual");
    }
    if (TextoToValor(k("CC_ASSOCIADO.IE_RG")) > Valor()) A_IERG = k("CC_ASSOCIADO.IE_RG");
    RegCliente c;
    const int32_t indice = ReturnIndexCliente_ByCodigo(TextoToValor(k("CC_CLIENTE.PEMUGAS_CLIENTE_CODIGOBARRAS")));
    if (indice > 0 && ReturnCliente_ByIndex(c, indice)) {
        Cliente = c.leia<"NOME">().trimmed();
        const QString cpfCliente = c.leia<"CPF">().trimmed();
        CNPJ = CPFCNPJValido(cpfCliente) ? cpfCliente : c.leia<"CNPJ">().trimmed();
        IE = c.leia<"IE">().trimmed();
        CODCliente = c.leia<"INDEXFIELD">();
        CODPEMUCliente = c.leia<"CODIGOPEMU">();
        Info = FormateEnderecoCliente(c);
    }
    const bool proprio = ChaveFrotaSim(linhas_, QStringLiteral("CC_ASSOCIADO.ROTATIVO")) ||
                         ChaveFrotaSim(linhas_, QStringLiteral("CC_FUNCIONARIO.FUNCIONARIO"));
    Limite = ValorToTextoMilhar(2, ValorChaveFrota(linhas_, proprio ? QStringLiteral("CC_ASSOCIADO.ROTATIVO_LIMITE")
                                                                     : QStringLiteral("CC_CLIENTE.LIMITE_CREDITO")));
    Saldo = ValorToTextoMilhar(2, ValorChaveFrota(linhas_, proprio ? QStringLiteral("CC_ASSOCIADO.ROTATIVO_SALDO")
                                                                    : QStringLiteral("CC_CLIENTE.SALDO_HOJE")));
    disponivel_ = ValorChaveFrota(linhas_, QStringLiteral("CONSUMO.LIMITE_DISPONIVEL"));
    Disponivel = ValorToTextoMilhar(2, disponivel_);
    SomenteRequisicao = simNaoIdFrota(linhas_, "SOMENTE_PROGRAMADO");
    PermiteSaques = simNaoIdFrota(linhas_, "REALIZA_SAQUES");
    PermiteDepositos = simNaoIdFrota(linhas_, "REALIZA_DEPOSITOS");
    ConsumoPorSenha = simNaoIdFrota(linhas_, "CONSUMO_POR_SENHA");
    ExigeAssinatura = simNaoIdFrota(linhas_, "EXIGE_ASSINATURA");
    permiteSaques = ChaveFrotaSim(linhas_, QStringLiteral("CC_ASSOCIADO.REALIZA_SAQUES"));
    permiteDepositos = ChaveFrotaSim(linhas_, QStringLiteral("CC_ASSOCIADO.REALIZA_DEPOSITOS"));
    const bool rotativo = ChaveFrotaSim(linhas_, QStringLiteral("CC_ASSOCIADO.ROTATIVO"));
    Rotativo = rotativo ? QStringLiteral("SIM") : textoIdFrota("NÃO");
    RotativoDia = rotativo ? k("CC_ASSOCIADO.ROTATIVO_DIA") : QStringLiteral("(N/D)");
    consumoAutorizado = ChaveFrotaSim(linhas_, QStringLiteral("CONSUMO.AUTORIZADO"));
    Status = consumoAutorizado ? QStringLiteral("AUTORIZADO") : textoIdFrota("NÃO AUTORIZADO");
    MotivoBloqueio = consumoAutorizado ? QString() : k("CONSUMO.MOTIVO_NAO_AUTORIZADO");
    bannerVisivel = true;
    CodigoConsulta = textoIdFrota("Consulta cód. ") + ValorToTextoMilhar(0, ValorChaveFrota(linhas_, QStringLiteral("CONSULTA.CODIGO")));
    botoesConsulta = true;
}

bool IdentificacaoFrota::identifique(const QString& texto, bool mostreRecusa, QString& recusa, QString* escolhido) {
    okHabilitado = false;
    QStringList linhas;
    const bool ok = req_.ConsulteAssociadoFrota(texto, linhas, recusa, mostreRecusa, escolhido);
    okHabilitado = true;
    if (ok && !linhas.isEmpty()) ExibaDadosAssociado(linhas);
    return ok && !linhas.isEmpty();
}

void IdentificacaoFrota::AssociadoIDEnter() {
    if (!AssociadoID.trimmed().isEmpty()) {
        AssociadoIDExit();
        if (foco == Campo::AssociadoID && CODAssociado > 0) foco = placaSomenteLeitura ? Campo::Km : Campo::Placa;
        return;
    }
    // An empty field: the customer's code from the pick list, and his associates.
    const int32_t indice = EscolhaCliente(QString());
    RegCliente c;
    if (indice <= 0 || !ReturnCliente_ByIndex(c, indice)) {
        foco = Campo::Placa;
        return;
    }
    limpeAssociado();
    AssociadoID = QString::number(c.leia<"CODIGO">().parteInteira());
    AssociadoIDExit();
}

void IdentificacaoFrota::AssociadoIDExit() {
    if (CODAssociado > 0 || !okHabilitado || AssociadoID.trimmed().isEmpty()) return;
    AssociadoID = AssociadoID.trimmed();
    QString recusa, escolhido;
    identifique(AssociadoID, true, recusa, &escolhido);
    foco = Campo::AssociadoID;
    if (!escolhido.isEmpty()) {
        limpeAssociado();
        AssociadoID = escolhido;
        identifique(AssociadoID, true, recusa, nullptr);
    }
}

void IdentificacaoFrota::aplique(const ClientePlacaFrota& escolha) {
    const QString placa = edtPlaca;
    limpeAssociado();
    edtPlaca = placa;
    CODCliente = escolha.indice;
    CODPEMUCliente = escolha.codigoPemu;
    Cliente = escolha.nome;
    CNPJ = escolha.documento;
    IE = escolha.ie;
    if (escolha.associado.isEmpty()) return;
    AssociadoID = escolha.associado;
    QString recusa;
    if (identifique(AssociadoID, true, recusa, nullptr) && !placaSomenteLeitura) edtPlaca = placa;
}

void IdentificacaoFrota::PlacaExit() {
    if (CODAssociado > 0 || placaLimpaFrota(edtPlaca).isEmpty() || !okHabilitado) return;
    edtPlaca = edtPlaca.trimmed();
    QString recusa;
    if (identifique(edtPlaca, false, recusa, nullptr)) {
        foco = Campo::Km;
        return;
    }
    foco = Campo::Km;
    if (!(recusa.contains(textoIdFrota("Nenhum associado com código")) && recusa.contains(QStringLiteral("foi encontrado"))))
        return;
    QStringList resposta;
    ClientePlacaFrota escolha;
    okHabilitado = false;
    const bool simples = req_.ConsulteClientesPorPlaca(edtPlaca, resposta, &escolha);
    okHabilitado = true;
    if (!simples) {
        if (escolha.indice > 0) aplique(escolha);
        return;
    }
    if (!resposta.isEmpty()) MostreErro(QStringLiteral("Resposta do servidor: \r") + resposta.join(QStringLiteral("\r")));
}

bool IdentificacaoFrota::PlacaEnter() {
    listaPlacasVisivel = false;
    ListaPlacas_Cliente.clear();
    listaPlacasLinha = -1;
    RegCliente c;
    if (placaSomenteLeitura || CODCliente <= 0 || !ReturnCliente_ByIndex(c, CODCliente)) return false;
    if (!c.leia<"APENASPLACASCADASTRADAS">() && !configClientes().SomentePlacasCadastradas) return false;
    QStringList placas;
    ListePlacasCliente(CODCliente, placas);
    for (const QString& l : std::as_const(placas))
        ListaPlacas_Cliente << PlacaLista{ReturnCampo(0, DelimitadorCampos, l).trimmed(), ReturnCampo(1, DelimitadorCampos, l).trimmed()};
    const QString propria = ChaveFrota(linhas_, QStringLiteral("CC_ASSOCIADO.PLACA")).trimmed();
    if (!ListaPlacas_Cliente.isEmpty() && !propria.isEmpty())
        ListaPlacas_Cliente << PlacaLista{propria, ChaveFrota(linhas_, QStringLiteral("CC_ASSOCIADO.DESCRICAO_VEICULO")).trimmed()};
    for (int i = 0; i < ListaPlacas_Cliente.size(); ++i)
        if (ListaPlacas_Cliente[i].placa == edtPlaca.trimmed()) listaPlacasLinha = i;
    listaPlacasVisivel = !ListaPlacas_Cliente.isEmpty();
    return listaPlacasVisivel;
}

void IdentificacaoFrota::ListaPlacasEnter(int linha) {
    if (!listaPlacasVisivel || linha < 0 || linha >= ListaPlacas_Cliente.size()) return;
    edtPlaca = ListaPlacas_Cliente[linha].placa;
    DescricaoVeiculo = ListaPlacas_Cliente[linha].descricao;
    listaPlacasVisivel = false;
    foco = Campo::Km;
}

void IdentificacaoFrota::ListaPlacasEsc() {
    listaPlacasVisivel = false;
    foco = configClientes().SomentePlacasCadastradas ? Campo::Km : Campo::Placa;
}

void IdentificacaoFrota::SenhaExit() {
    switch (responsavel.SenhaExit()) {
    case ResponsavelFrota::Senha::Valida: return;
    case ResponsavelFrota::Senha::Incorreta:
        MostreMensagem(textoIdFrota("Senha de acesso inválida!"));
        foco = Campo::Senha;
        return;
    case ResponsavelFrota::Senha::Esgotada:
        EmitaBipe();
        MostreDialogoMensagem(textoIdFrota("ATENÇÃO"), textoIdFrota("ACESSO NEGADO!\r\rNúmero máximo de tentativas atingido!"),
                              mtWarning, 0, mrOk, mbOK);
        resultado_ = -1;
        return;
    }
}

bool IdentificacaoFrota::ValidePlacaKm() {
    if (ChaveFrota(linhas_, QStringLiteral("PREENCHER.PLACA")).trimmed().toUpper() != u"F" && edtPlaca.trimmed().size() < 7) {
        MostreMensagem(textoIdFrota("ATENÇÃO\r\rCampo \"PLACA\" é de prenchimento obrigatório!"));
        foco = Campo::Placa;
        return false;
    }
    RegCliente c;
    const bool soCadastradas = configClientes().SomentePlacasCadastradas ||
                               (CODCliente > 0 && ReturnCliente_ByIndex(c, CODCliente) && c.leia<"APENASPLACASCADASTRADAS">());
    if (soCadastradas && edtPlaca.trimmed().size() < 8) {
        MostreMensagem(textoIdFrota("ATENÇÃO\r\rO sistema está configurado para exigir a escolha de uma \"PLACA\", e, tanto o "
                                    "cliente quanto o associado não possuem nenhuma placa cadastrada!"));
        foco = Campo::Placa;
        return false;
    }
    if (ChaveFrota(linhas_, QStringLiteral("PREENCHER.KM")).trimmed().toUpper() == u"F") return true;
    if (TextoToInteiro(Km) == 0) {
        MostreMensagem(textoIdFrota("ATENÇÃO\r\rCampo \"KM\" (hodômetro) é de prenchimento obrigatório!"));
        foco = Campo::Km;
        return false;
    }
    return true;
}

void IdentificacaoFrota::btnOkClick() {
    if (!okHabilitado || resultado_ != 0) return;
    if (CODAssociado <= 0) {
        MostreMensagem(QStringLiteral("Informe um associado válido!"));
        foco = Campo::AssociadoID;
        return;
    }
    if (CODCliente <= 0) {
        MostreMensagem(textoIdFrota("Nenhum cliente foi identificado para vinculação do associado!"));
        foco = Campo::Cliente;
        return;
    }
    if (responsavel.indice <= 0) {
        MostreMensagem(textoIdFrota("Identifique o funcionário responsável por esta transação!"));
        foco = Campo::CodVendedor;
        return;
    }
    if (!ValidePlacaKm()) return;
    const int64_t kmRegistrado = TextoToValor(ChaveFrota(linhas_, QStringLiteral("CC_ASSOCIADO.KM_ATUAL"))).parteInteira();
    const int32_t km = TextoToInteiro(Km);
    if (kmRegistrado > 0 && km <= kmRegistrado &&
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - VALOR DO KM INFORMADO"),
                                         QStringLiteral("O valor do KM informado (") + QString::number(km) +
                                             textoIdFrota(") é igual ou inferior ao KM registrado no último abastecimento (") +
                                             QString::number(kmRegistrado) + textoIdFrota(")\r\rO valor informado está correto?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes) {
        foco = Campo::Km;
        return;
    }
    if (!consumoAutorizado) {
        EmitaBipe();
        if (TfrmMyTimerDialog::MostreDialogo(textoIdFrota("ATENÇÃO"),
                                             textoIdFrota("O consumo a prazo NÃO está autorizado! Deseja realmente prosseguir com "
                                                          "esta identificação para o registro de venda à vista?"),
                                             bdSim | bdNao, mrNo, 0, 0, 0) != mrYes) {
            foco = Campo::AssociadoID;
            return;
        }
    }
    DefinaChaveFrota(linhas_, QStringLiteral("VENDA.NUMERO_REQUISICAO"), Requisicao);
    DefinaChaveFrota(linhas_, QStringLiteral("VENDA.RESPONSAVEL_CODIGOPEMU"), QString::number(responsavel.codigoPemu));
    RegistroFrota r;
    r.dadosFrota = linhas_;
    r.associado = CODAssociado;
    if (!ReturnCliente_ByIndex(r.cliente, CODCliente)) {
        MostreMensagem(textoIdFrota("NÃO foi possível abrir informações da empresa vinculada a este associado!"));
        foco = Campo::Cliente;
        return;
    }
    const EstadoMain& e = frmMain();
    if (e.ModoDFe() && !ReturnSoDigitos(r.cliente.leia<"CNPJ">()).isEmpty() &&
        ReturnSoDigitos(r.cliente.leia<"CNPJ">()) == ReturnSoDigitos(e.CNPJ)) {
        MostreErro(textoIdFrota("ATENÇÃO\r\rVendas para o próprio estabelecimento NÃO podem ser emitidas com este modelo de documento "
                                "fiscal eletrônico! Por favor, verifique com a ADMINISTRAÇÃO como proceder."));
        foco = Campo::Cliente;
        return;
    }
    r.nome = r.cliente.leia<"NOME">();
    r.documento = CNPJ;
    r.placa = edtPlaca;
    r.descricaoVeiculo = DescricaoVeiculo;
    r.km = Km;
    r.ie = IE;
    r.info = Info;
    r.associadoNome = AssociadoDESCRICAO;
    r.associadoDocumento = A_CPFCNPJ;
    r.associadoIdentificacao = AssociadoID;
    r.consumoAutorizado = consumoAutorizado;
    if (entregue && !entregue(r)) {
        foco = Campo::Cliente;
        return;
    }
    if (r.cliente.leia<"SITUACAO">() != 0)
        MostreInformacao(textoIdFrota("ATENÇÃO\rCliente bloqueado!\rVenda à prazo NÃO autorizada!"));
    ExibaMensagemCliente(r.cliente.leia<"CODIGOPEMU">());
    resultado_ = CODAssociado;
}

void IdentificacaoFrota::btnLimitesClick() {
    if (CODAssociado <= 0) {
        MostreMensagem(textoIdFrota("Informação disponível apenas após a seleção de um associado válido!"));
        return;
    }
    if (!MotivoBloqueio.trimmed().isEmpty() || ValidePlacaKm()) {
        pnLimites = true;
        foco = Campo::Limites;
    }
}

void IdentificacaoFrota::LimitesExit() {
    if (!pnLimites) return;
    pnLimites = false;
    foco = Campo::AssociadoID;
}

void IdentificacaoFrota::btnSaqueClick() {
    if (!pnLimites || !permiteSaques) return;
    AssociadoSaqueFrota a;
    a.linhas = linhas_;
    a.identificacao = AssociadoID;
    a.nome = AssociadoDESCRICAO;
    a.status = Status;
    a.disponivel = disponivel_;
    a.clienteIndice = CODCliente;
    a.placa = edtPlaca;
    a.km = TextoToInteiro(Km);
    a.turno = turno_;
    if (!EfetueSaqueFrota(req_, a, &nsuSaque_)) return;
    // The withdrawal ends the identification: no sale goes on this account.
    AssociadoID.clear();
    limpeAssociado();
    resultado_ = -1;
}

void IdentificacaoFrota::btnDepositoClick() {
    if (!pnLimites || !permiteDepositos) return;
    if (Status != u"AUTORIZADO") MostreErro(textoIdFrota("Status atual do cliente NÃO permite esta operação!"));
}

void IdentificacaoFrota::btnHistoricoClick() {
    if (!okHabilitado || !botoesConsulta) return;
    if (!configClientes().HistoricoConsumo) {
        MostreInformacao(textoIdFrota("O acesso a esta opção está bloqueado nas configurações do sistema.\rPara liberá-lo, "
                                      "acesse \"utilitários > configurações > clientes cadastrados\"."));
        return;
    }
    const Valor documento = DocumentoDeTexto(CNPJ);
    if (CODCliente <= 0 && documento <= Valor()) {
        MostreInformacao(textoIdFrota("Selecione/identifique um cliente para a exibição de seu histórico de consumo!"));
        return;
    }
    const ServicosIdentificacaoFrota& s = servicosIdentificacaoFrota();
    if (!s.ExibaHistoricoConsumo) return;
    const EstadoMain& e = frmMain();
    const int32_t hoje = ReturnDiaSerialHoje();
    okHabilitado = false;
    s.ExibaHistoricoConsumo(CODCliente, documento, edtPlaca, SubtraiaDiasDiaSerial(hoje, 31), hoje, SubtraiaDiasDiaSerial(hoje, 160),
                            hoje, e.PastaDados, e.PastaPDV);
    okHabilitado = true;
}

void IdentificacaoFrota::btnPrecosEspeciaisClick() {
    if (!botoesConsulta) return;
    TabelaPrecoEspecial tabela;
    const ServicosIdentificacaoFrota& s = servicosIdentificacaoFrota();
    if (!CarregueTabelasPrecoEspecialCliente(CODPEMUCliente, tabela) || !s.ExibaTabelaPrecosEspeciais) return;
    const QString linhas = QStringLiteral("\r\n");
    s.ExibaTabelaPrecosEspeciais(Cliente, tabela.PrecosEspeciaisGrupoChave.join(linhas), tabela.PrecosEspeciaisGrupoRegra.join(linhas),
                                 tabela.PrecosEspeciaisProduto.join(linhas), frmMain().PastaDados, frmMain().PastaPDV);
}

void IdentificacaoFrota::btnConsultaClick() {
    if (!okHabilitado || !botoesConsulta) return;
    if (CNPJ.trimmed().isEmpty()) {
        MostreMensagem(textoIdFrota("Para realizar a consulta é necessário um CPF/CNPJ cadastrado para o cliente!"));
        return;
    }
    if (!CPFCNPJValido(CNPJ)) {
        MostreMensagem(textoIdFrota("O CPF/CNPJ não é válido para realização da consulta!"));
        return;
    }
    const ServicosIdentificacaoFrota& s = servicosIdentificacaoFrota();
    if (!s.ConsulteCheque) return;
    okHabilitado = false;
    const int32_t r = s.ConsulteCheque(DocumentoDeTexto(CNPJ), Cliente, Info, edtPlaca, CODCliente);
    okHabilitado = true;
    if (r <= 0) foco = Campo::AssociadoID;
}

void IdentificacaoFrota::btnExitClick() {
    if (!okHabilitado) return;
    if (pnLimites) {
        pnLimites = false;
        foco = Campo::AssociadoID;
        return;
    }
    if (foco == Campo::AssociadoID) {
        resultado_ = -1;
        return;
    }
    if (foco == Campo::Senha) {
        responsavel.senha.clear();
        foco = Campo::CodVendedor;
        return;
    }
    foco = Campo::AssociadoID;
}

bool IdentificacaoFrota::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    const bool mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods) return tecla == Qt::Key_F4;
    switch (tecla) {
    case Qt::Key_F4: btnOkClick(); return true;
    case Qt::Key_F1: btnLimitesClick(); return true;
    case Qt::Key_F6: btnSaqueClick(); return true;
    case Qt::Key_F8:
        if (pnLimites) btnDepositoClick();
        else btnConsultaClick();
        return true;
    case Qt::Key_F9: btnPrecosEspeciaisClick(); return true;
    case Qt::Key_F10: btnHistoricoClick(); return true;
    case Qt::Key_F3: return true;  // the pre-authorisation has nothing behind it
    case Qt::Key_F11: foco = Campo::Info; return true;
    case Qt::Key_Escape: btnExitClick(); return true;
    default: return false;
    }
}
