#include "partners/cupons/cupom_desconto.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codigos_barras.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "partners/cupons/proprietario_abastecimento.h"
#include "partners/cupons/usos_cupons.h"

#include <QFileInfo>

QString DigitosCupomDesconto(const QString& digitado) {
    const QString d = ReturnSoDigitos(digitado);
    if (d.size() != 7 || ReturnDigitoModulo11(d.left(6)) != d.right(1)) return {};
    return d;
}

QString NumeroCupomDesconto(const QString& digitos) { return digitos.left(6) + u'-' + digitos.mid(6, 1); }

CupomDesconto::CupomDesconto(const QString& bicoTexto, const QString& volumeTexto, const QString& pplTexto,
                             const QString& valorTexto, const QString& abastecimentoTexto, Valor cpf)
    : codigoBico(TextoToInteiro(bicoTexto)),
      abastecimento(TextoToInteiro(abastecimentoTexto)),
      volume(TextoToValor3Dec(volumeTexto)),
      ppl(TextoToValor3Dec(pplTexto)),
      valor(TextoToValor(valorTexto)),
      cpfVendedor(cpf) {}

void CupomDesconto::aviso() {
    if (mudou) mudou();
}

bool CupomDesconto::Inicie() {
    if (!ReturnBico_ByCodigoVenda(codigoBico, bico)) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Erro ao abrir informações do bico de abastecimento \"") +
                                         QString::number(codigoBico) + QStringLiteral("\"."));
        fechado = true;
        confirmado = false;
        aviso();
        return false;
    }
    const QString versao = encontreArquivo(QString(), QStringLiteral("PEMUNET.VER"));
    if (QFileInfo::exists(versao)) {
        const QString linha = LeiaLinhaArquivo(versao, 1);
        if (linha.contains(u'=')) {
            lVersao = linha.section(u'=', 1);
        } else {
            lVersao.clear();
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Impossível ler a versão do PEMUNET.JAR, o arquivo contendo "
                                                            "o número da versão encontra-se danificado!"));
        }
    }
    lBico = QString::number(codigoBico) + QStringLiteral(". ") + bico.leia<"Identificacao">().trimmed();
    lAbastecimento = ValorToTextoMilhar(3, volume) + QStringLiteral("L x R$ ") + ValorToTextoMilhar(3, ppl) +
                     QStringLiteral(" = R$ ") + ValorToTextoMilhar(2, valor);
    aviso();
    return true;
}

void CupomDesconto::CupomMudou(const QString& texto) {
    if (comunicando()) return;
    QString s;
    for (const QChar c : texto)
        if (c.isDigit() || c == u'-') s += c;
    cupom = s;
}

bool CupomDesconto::ConfiraCupomDesconto() {
    if (comunicando()) return false;
    if (DigitosCupomDesconto(cupom).isEmpty()) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Informe um cupom de desconto válido!"));
        return false;
    }
    return true;
}

QString CupomDesconto::parametros() const {
    const QString sigla = bico.leia<"SiglaTanque">().trimmed();
    const QString descricao = ((sigla + QStringLiteral(" - ")).left(8) + bico.leia<"Identificacao">().trimmed()).left(33);
    // The station's CNPJ with its mask, as the settings give it.
    const QString d = ReturnSoDigitos(frmMain().CNPJ).rightJustified(14, u'0').right(14);
    const QString cnpj = d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    return CorpoFormulario({QStringLiteral("codeSecurity"), QStringLiteral("cnpj"), QStringLiteral("description"),
                            QStringLiteral("value"), QStringLiteral("quantity"), QStringLiteral("cpfVendedor")},
                           {NumeroCupomDesconto(DigitosCupomDesconto(cupom)), cnpj, descricao,
                            ValorToTextoPonto(valor), ValorToTextoPonto(volume), FormateCPFInt64(cpfVendedor)});
}

RespostaCupom CupomDesconto::chame(const QString& acao) {
    aviso();
    RespostaCupom r = requisicao(acao, parametros());
    painel.clear();
    aviso();
    return r;
}

bool CupomDesconto::ConsulteCupomDesconto() {
    if (!ConfiraCupomDesconto()) return false;
    painel = QStringLiteral("Comunicando com o servidor, aguarde...");
    const RespostaCupom r = chame(QStringLiteral("verificacodigo"));
    if (!r.ok) {
        TfrmMyTimerDialog::MostreAtencao(r.mensagem);
        return false;
    }
    const NoJSON* resposta = r.raiz.membro(QStringLiteral("response"));
    if (!resposta) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Falha no retorno do servidor de cupons de desconto! Tente novamente!"));
        return false;
    }
    const NoJSON* p = resposta->membro(QStringLiteral("ppl"));
    const Valor preco = p ? TextoToValor3Dec(p->valorTexto().trimmed().replace(u'.', u',')) : Valor();
    if (ppl < preco) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("O preço do cumbustível concedido pelo cupom de desconto é maior "
                                                        "que o preço atual, informe outro cupom."));
        return false;
    }
    pplCupom = preco;
    lDesconto = ValorToTexto(valor - TextoToValor(ValorToTexto(volume.vezes(preco))));
    aviso();
    return true;
}

bool CupomDesconto::Consulte() {
    if (comunicando() || !botoesHabilitados) return false;
    botoesHabilitados = false;
    const bool ok = ConsulteCupomDesconto();
    botoesHabilitados = true;
    aviso();
    return ok;
}

UsoCupomParceiro CupomDesconto::usoDoCupom() const {
    UsoCupomParceiro uso;
    uso.servico = QString::fromLatin1(ServicoUsoCupomDesconto);
    uso.codigo = NumeroCupomDesconto(DigitosCupomDesconto(cupom));
    uso.abastecimento = abastecimento;
    uso.rotulo = lBico;
    uso.tipoOwner = QString::fromLatin1(TipoOwnerCupomDesconto);
    uso.ppl = pplCupom;
    uso.acaoConsulta = QStringLiteral("verificacodigo");
    uso.corpoConsulta = parametros();
    return uso;
}

bool CupomDesconto::RegistreCupomDesconto() {
    // Noted before it is sent: the service does not take a confirmation twice, so one whose answer
    // is lost is settled by asking, never by sending it again.
    const UsoCupomParceiro uso = usoDoCupom();
    if (!AnoteUsoCupom(uso)) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Não foi possível anotar o uso do cupom em ") + ArquivoUsosCupons() +
                                         QStringLiteral(": ele não foi enviado ao servidor."));
        return false;
    }
    painel = QStringLiteral("Registrando dados da venda, aguarde...");
    const RespostaCupom r = chame(QStringLiteral("validacodigo"));
    if (!r.ok) {
        // The service's own refusal: it did not take the coupon. Any other failure may hide a use.
        if (r.doServico) EsquecaUsoCupom(uso.servico, uso.codigo);
        TfrmMyTimerDialog::MostreAtencao(r.mensagem);
        return false;
    }
    const NoJSON* resposta = r.raiz.membro(QStringLiteral("response"));
    if (!resposta) return false;
    return RegistreDonoCupomDesconto(uso, resposta);
}

bool CupomDesconto::RegistreDonoCupomDesconto(const UsoCupomParceiro& uso, const NoJSON* resposta) {
    const auto texto = [resposta](const char* nome) {
        const NoJSON* n = resposta ? resposta->membro(QString::fromLatin1(nome)) : nullptr;
        return n ? UpperCaseAcentuado(n->valorTexto().trimmed()) : QString();
    };
    ProprietarioAbastecimento p;
    p.tipo = uso.tipoOwner;
    p.placa = PlacaProprietario(texto("plate"));
    p.dadosAdicionais = DadosAdicionaisProprietario(QStringLiteral("LOOUPS: "), texto("nome"), texto("cpf"));
    p.ppl = resposta ? TextoToValor3Dec(texto("ppl").replace(u'.', u',')) : uso.ppl;
    painel = QStringLiteral("Processando, aguarde...");
    aviso();
    QString erro;
    const int32_t owner = RegistreProprietarioAbastecimento(abastecimento, p, erro);
    painel.clear();
    // Settled either way: the fueling has the coupon, or the operator is told it could not.
    EsquecaUsoCupom(uso.servico, uso.codigo);
    if (owner <= 0) {
        TfrmMyTimerDialog::MostreAtencao(erro);
        // The coupon is already confirmed at the service: the form closes all the same.
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Erro ao associar dono do abastecimento!"));
        fechado = true;
        confirmado = false;
        aviso();
        return false;
    }
    pplCupom = p.ppl;
    return true;
}

bool CupomDesconto::RegistreNotado() {
    if (!ConfiraCupomDesconto()) return false;
    UsoCupomParceiro uso = usoDoCupom();
    if (!UsoCupomAnotado(uso.servico, uso.codigo)) return ConsulteCupomDesconto() && RegistreCupomDesconto();
    // A confirmation sent before whose answer never came: the service is asked what it holds.
    painel = QStringLiteral("Comunicando com o servidor, aguarde...");
    QString mensagem;
    // The check's body is this coupon's request, as noted.
    const SituacaoUsoCupom situacao =
        ConsulteUsoCupom(uso, [this](const QString& a, const QString&) { return chame(a); }, mensagem);
    switch (situacao) {
    case SituacaoUsoCupom::SemResposta: TfrmMyTimerDialog::MostreAtencao(mensagem); return false;
    case SituacaoUsoCupom::Usado: {
        // Taken by the confirmation whose answer was lost: its price is the one the check gave then.
        QList<UsoCupomParceiro> usos;
        if (UsosCuponsAnotados(usos))
            for (const UsoCupomParceiro& u : usos)
                if (u.servico == uso.servico && u.codigo == uso.codigo) uso.ppl = u.ppl;
        frmMain().SystemLog(QStringLiteral("LOOUPS: cupom ") + uso.codigo +
                            QStringLiteral(" confirmado pelo envio sem resposta: ") + mensagem);
        return RegistreDonoCupomDesconto(uso, nullptr);
    }
    case SituacaoUsoCupom::Livre: break;
    }
    return ConsulteCupomDesconto() && RegistreCupomDesconto();
}

void CupomDesconto::Registre() {
    if (comunicando() || !botoesHabilitados || fechado) return;
    botoesHabilitados = false;
    if (RegistreNotado()) fechado = confirmado = true;
    botoesHabilitados = true;
    aviso();
}

void CupomDesconto::Escape() {
    if (comunicando()) return;
    fechado = true;
    confirmado = false;
    aviso();
}
