#include "fiscal/legal/tela_sintegra.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "fiscal/legal/sintegra_versao1.h"

#include <QDir>

#include <QFileInfo>

namespace tela_sintegra {

QString arquivoAM() { return frmMain().PastaDados + QStringLiteral("AM.DEF"); }

bool inteiro(const QString& t) {
    bool ok = false;
    t.trimmed().toLongLong(&ok);
    return ok;
}

}  // namespace tela_sintegra

QStringList TelaSintegra::ItensFinalidade() {
    return {AlinheTextoEsquerda(QStringLiteral("Normal"), 200) + QStringLiteral("1"),
            AlinheTextoEsquerda(QStringLiteral("Retificação total do arquivo"), 200) + QStringLiteral("2")};
}

void TelaSintegra::CarregueDadosContribuinte() {
    const DadosSintegra d = DadosSintegraDaEmpresa();
    CNPJ = d.cnpj;
    IE = d.ie;
    Nome = d.nome;
    Logradouro = d.logradouro;
    Numero = d.numero;
    Complemento = d.complemento;
    Bairro = d.bairro;
    Municipio = d.municipio;
    UF = d.uf;
    CEP = d.cep;
    Tel = d.telefone;
    LeiaDefinicoes();
}

void TelaSintegra::LeiaDefinicoes() {
    const QString a = tela_sintegra::arquivoAM();
    if (!QFileInfo::exists(a)) return;
    QString* campos[] = {&Logradouro, &Numero, &Complemento, &Bairro, &Responsavel, &Tel, &Fax, &Destino};
    for (int i = 0; i < 8; ++i) *campos[i] = LeiaLinhaArquivo(a, i + 1);
    if (Destino.trimmed().isEmpty()) Destino = frmMain().PastaShare;
}

bool TelaSintegra::GraveDefinicoes() const {
    return SaveFileFromStringList(tela_sintegra::arquivoAM(),
                                  {Logradouro, Numero, Complemento, Bairro, Responsavel, Tel, Fax, Destino});
}

void TelaSintegra::Exiba() {
    CarregueDadosContribuinte();
    Finalidade = 0;
    // The program's folder is the station's, where the other legal files go; the folder the
    // process happened to start in is no place to propose.
    Destino = IncluaBarraFinal(frmMain().PastaPrograma.isEmpty() ? ReturnPastaAtual() : frmMain().PastaPrograma);
}

void TelaSintegra::SaiaDe() {
    if (De.trimmed().isEmpty() || De.trimmed() == QLatin1String("/  /")) De = QStringLiteral("01") + ReturnDataAtual().mid(2);
    De = AjusteData(De);
    Ate = ReturnUltimoDiaMes(De);
}

void TelaSintegra::SaiaAte() { Ate = AjusteData(Ate); }

void TelaSintegra::SaiaDestino() { Destino = IncluaBarraFinal(Destino.trimmed()); }

QString TelaSintegra::RotuloDestino() const {
    const bool disquete = Destino.startsWith(QLatin1String("A:"), Qt::CaseInsensitive) ||
                          Destino.startsWith(QLatin1String("B:"), Qt::CaseInsensitive);
    if (!disquete && !PastaExiste(Destino)) return QStringLiteral("Drive ou pasta destino (NÃO encontrada)");
    return QStringLiteral("Drive ou pasta destino");
}

void TelaSintegra::MarqueOpcional60() {
    if (cReg60D || cReg60I || cReg60R) cReg75 = true;
}

bool TelaSintegra::ValideDados() {
    auto falhe = [this](const QString& m, const char* campo) {
        MostreInformacao(m);
        campoComFoco = QLatin1String(campo);
        return false;
    };
    if (!CPFCNPJValido(CNPJ))
        return falhe(QStringLiteral("CNPJ inválido! Entre em contato com a Pemu Sistemas para solução deste problema!"), "De");
    if (!PeriodoValido(De, Ate)) return falhe(QStringLiteral("Período informado inválido!"), "De");
    if (Logradouro.size() <= 2) return falhe(QStringLiteral("Logradouro inválido!"), "Logradouro");
    Numero = QString::number(tela_sintegra::inteiro(Numero) ? Numero.trimmed().toInt() : 0);
    if (Bairro.size() <= 2) return falhe(QStringLiteral("Bairro inválido!"), "Bairro");
    if (Responsavel.size() <= 2) return falhe(QStringLiteral("Responsável inválido!"), "Responsavel");
    if (!tela_sintegra::inteiro(Tel)) return falhe(QStringLiteral("Número de telefone inválido!"), "Tel");
    const bool algum60 = cReg60D || cReg60I || cReg60R;
    if (algum60 && !cReg75) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("Registro 75"),
                                  QStringLiteral("Você selecionou gerar registros do tipo 60 opcionais que exigem o registro "
                                                 "75.\rDeseja incluir o registro 75 no arquivo?"),
                                  mtWarning, 0, mrYes, mbYes | mbNo) == mrYes)
            cReg75 = true;
    } else if (!algum60 && cReg75) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("Registro 75"),
                                  QStringLiteral("Você não selecionou gerar registros do tipo 60 opcionais tornando a "
                                                 "inclusão do registro 75 desnecessária.\rDeseja REALMENTE incluir o "
                                                 "registro 75 no arquivo?"),
                                  mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
            cReg75 = false;
    }
    return true;
}

DadosSintegra TelaSintegra::dados() const {
    DadosSintegra d;
    d.diaInicial = DataToDiaSerial(De);
    d.diaFinal = DataToDiaSerial(Ate);
    d.cnpj = CNPJ;
    d.ie = IE;
    d.nome = Nome;
    d.municipio = Municipio;
    d.uf = UF;
    d.fax = Fax;
    d.logradouro = Logradouro;
    d.numero = Numero;
    d.complemento = Complemento;
    d.bairro = Bairro;
    d.cep = CEP;
    d.responsavel = Responsavel;
    d.telefone = Tel;
    d.finalidade = ItensFinalidade().value(Finalidade).at(200);
    d.com60D = cReg60D;
    d.com60I = cReg60I;
    d.com60R = cReg60R;
    return d;
}

bool TelaSintegra::Processe() {
    ultimoArquivo.clear();
    if (!ValideDados()) return false;
    cReg75 = true;
    SaiaDestino();
    if (!PastaExiste(Destino)) {
        MostreInformacao(QStringLiteral("Pasta destino \"") + Destino + QStringLiteral("\" NÃO encontrada!"));
        return false;
    }
    GraveDefinicoes();
    if (QFileInfo::exists(frmMain().PastaDados + QStringLiteral("SINTEGRA_VERSAO_1.ON"))) return ProcesseVersao1();
    const QString nome = ModoMenuFiscal ? NomeArquivoMenuFiscal(NumeroLaudo) : NomeArquivoSintegra(DataToDiaSerial(De), DataToDiaSerial(Ate));
    const QString caminho = Destino.trimmed() + nome;
    ResultadoSintegra r;
    bool ok = GereRegistrosSintegra(dados(), r);
    for (const QString& aviso : r.avisos) MostreErro(aviso);
    if (ok) {
        frmMain().ProcessandoAbrir(QStringLiteral("Gravando e assinando arquivo, aguarde..."));
        ok = GraveArquivoSintegra(caminho, ModoMenuFiscal, r);
        frmMain().ProcessandoFechar();
    }
    if (!ok) {
        MostreErro(r.erro);
        campoComFoco = QStringLiteral("De");
        return false;
    }
    ultimoArquivo = caminho;
    MostreInformacao(QStringLiteral("Arquivo magnético gerado com sucesso!\r\rArquivo armazenado em:\r") + caminho);
    campoComFoco = QStringLiteral("De");
    return true;
}

bool TelaSintegra::ProcesseVersao1() {
    const QString nome = NomeArquivoSintegra(DataToDiaSerial(De), DataToDiaSerial(Ate));
    QStringList erros;
    const bool ok = GereArquivoSintegraVersao1(dados(), Destino.trimmed() + nome, ValorUnitarioNo60I, erros);
    campoComFoco = QStringLiteral("De");
    if (ErrosSintegraVersao1(erros) > 0) {
        const QString arquivo = frmMain().PastaTemp + QStringLiteral("ERROSAM.TMP");
        QDir().mkpath(frmMain().PastaTemp);
        SaveFileFromStringList(arquivo, erros);
        TfrmShowMemo_ECF::MostreRelatorioArquivo(arquivo, QStringLiteral("Erros de geracao do arquivo magnetico"),
                                                 QStringLiteral("Erros na geração do arquivo magnético"), false);
    }
    if (!ok) return false;
    ultimoArquivo = Destino.trimmed() + nome;
    MostreInformacao(QStringLiteral("Arquivo magnético gerado com sucesso!\r\rArquivo armazenado na pasta:\r") +
                     Destino.trimmed() + QStringLiteral("\r") + QStringLiteral("com o nome:") + QStringLiteral("\r") + nome);
    return true;
}

void TelaSintegra::DefinaValorUnitarioNo60I() {
    // The taxpayers whose 60I carry the unit price instead of the item's total (older generator only).
    static const QString Contribuintes;  // "|" + 14 digits + "|" each
    const QString cnpj = ReturnSoDigitos(CNPJ.isEmpty() ? frmMain().CNPJ : CNPJ);
    ValorUnitarioNo60I = !cnpj.isEmpty() && Contribuintes.contains(u'|' + cnpj + u'|');
}

void CompleteDadosSintegraAM(DadosSintegra& d, QString* destino) {
    TelaSintegra t;
    t.CarregueDadosContribuinte();
    d.logradouro = t.Logradouro;
    d.numero = t.Numero;
    d.complemento = t.Complemento;
    d.bairro = t.Bairro;
    d.responsavel = t.Responsavel;
    d.telefone = t.Tel;
    d.fax = t.Fax;
    if (destino) *destino = t.Destino;
}

bool GereArquivoSintegraMenuFiscal(int32_t diaInicial, int32_t diaFinal, const QString& pasta, const QString& numeroLaudo,
                                   ResultadoSintegra& resultado, QString* arquivo) {
    DadosSintegra d = DadosSintegraDaEmpresa();
    CompleteDadosSintegraAM(d);
    d.diaInicial = diaInicial;
    d.diaFinal = diaFinal;
    d.com60D = d.com60I = d.com60R = true;
    const QString caminho = IncluaBarraFinal(pasta) + NomeArquivoMenuFiscal(numeroLaudo);
    if (!GereArquivoSintegra(d, caminho, true, resultado)) return false;
    if (arquivo) *arquivo = caminho;
    return true;
}
